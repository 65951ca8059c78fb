#include "console/keydecode.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/cp1252.h"

namespace console {

namespace {

using TInputEvents = std::vector<TInputEvent>;

constexpr unsigned char Esc = 0x1B;
constexpr std::string_view PasteStart = "\x1b[200~", PasteEnd = "\x1b[201~";
constexpr int ShiftKey = 0x10, ControlKey = 0x11, AltKey = 0x12;
// A sequence that has not ended after this many bytes is garbage and is dropped.
constexpr std::size_t LongestSequence = 64;

// ---- characters ---------------------------------------------------------------------------

// The code-page byte a key types; a key never types a C1 control, so those give '?' too.
unsigned char CodePageByte(std::uint32_t code_point) {
  if (code_point >= 0x80 && code_point < 0xA0) return '?';
  return static_cast<unsigned char>(platform::Cp1252Byte(code_point));
}

// ---- what one key does --------------------------------------------------------------------

// A key as the window messages see it: a virtual key (0 when it has none) and the character it
// types (none for keys such as arrows or function keys).
struct TKey {
  int VirtualKey = 0;
  std::optional<unsigned char> Character;
};

TKeyModifiers operator|(TKeyModifiers a, TKeyModifiers b) {
  return {a.Shift || b.Shift, a.Ctrl || b.Ctrl, a.Alt || b.Alt};
}

constexpr TKeyModifiers NoModifiers{};
constexpr TKeyModifiers WithShift{true, false, false};
constexpr TKeyModifiers WithCtrl{false, true, false};
constexpr TKeyModifiers WithAlt{false, false, true};

// Modifiers of an xterm or kitty modifier parameter (1 + bit mask: 1 Shift, 2 Alt, 4 Ctrl).
TKeyModifiers ModifiersOf(int parameter) {
  int mask = parameter > 0 ? parameter - 1 : 0;
  return {(mask & 1) != 0, (mask & 4) != 0, (mask & 2) != 0};
}

void Emit(TInputEvents& events, TInputEvent::TType type, int virtual_key, TKeyModifiers modifiers,
          unsigned char character = 0) {
  TInputEvent event;
  event.Type = type;
  event.VirtualKey = virtual_key;
  event.Modifiers = modifiers;
  event.Character = character;
  events.push_back(event);
}

// A key pressed: its key-down (when it has a virtual key) and then the character it types. A key
// held with Alt types nothing (Ctrl+Alt characters of a keyboard layout arrive as plain text).
void Press(TInputEvents& events, TKey key, TKeyModifiers modifiers) {
  if (key.VirtualKey != 0) Emit(events, TInputEvent::TType::KeyDown, key.VirtualKey, modifiers);
  if (key.Character && !modifiers.Alt)
    Emit(events, TInputEvent::TType::Char, 0, modifiers, *key.Character);
}

// The key and modifiers of one byte typed in a terminal's ordinary (legacy) encoding.
std::pair<TKey, TKeyModifiers> KeyOfByte(unsigned char byte) {
  switch (byte) {
    case '\r': return {{vk::Return, '\r'}, NoModifiers};
    case '\t': return {{vk::Tab, '\t'}, NoModifiers};
    case 0x7F: return {{vk::Back, 8}, NoModifiers};
    case 0x08: return {{vk::Back, 8}, WithCtrl};
    case 0x00: return {{vk::Space, ' '}, WithCtrl};
    case Esc: return {{vk::Escape, Esc}, NoModifiers};
    case ' ': return {{vk::Space, ' '}, NoModifiers};
    default: break;
  }
  if (byte >= 0x01 && byte <= 0x1A) return {{'A' + byte - 1, byte}, WithCtrl};
  if (byte < 0x20) return {{0, byte}, WithCtrl};
  if (byte >= 'a' && byte <= 'z') return {{byte - 32, byte}, NoModifiers};
  if (byte >= 'A' && byte <= 'Z') return {{byte, byte}, WithShift};
  if (byte >= '0' && byte <= '9') return {{byte, byte}, NoModifiers};
  return {{0, byte}, NoModifiers};
}

// ---- kitty key numbers (CSI u) and xterm modifyOtherKeys (CSI 27 ; m ; k ~) ------------------

struct TKittyKey {
  int code;
  TKey key;
};

constexpr TKittyKey KittyFunctionalKeys[] = {
    {27, {vk::Escape, Esc}},     {13, {vk::Return, '\r'}},     {9, {vk::Tab, '\t'}},
    {127, {vk::Back, 8}},        {8, {vk::Back, 8}},           {32, {vk::Space, ' '}},
    {57362, {vk::Pause, {}}},    {57399, {'0', '0'}},          {57400, {'1', '1'}},
    {57401, {'2', '2'}},         {57402, {'3', '3'}},          {57403, {'4', '4'}},
    {57404, {'5', '5'}},         {57405, {'6', '6'}},          {57406, {'7', '7'}},
    {57407, {'8', '8'}},         {57408, {'9', '9'}},          {57409, {0, '.'}},
    {57410, {0, '/'}},           {57411, {0, '*'}},            {57412, {0, '-'}},
    {57413, {0, '+'}},           {57414, {vk::Return, '\r'}},  {57415, {0, '='}},
    {57416, {0, ','}},           {57417, {vk::Left, {}}},      {57418, {vk::Right, {}}},
    {57419, {vk::Up, {}}},       {57420, {vk::Down, {}}},      {57421, {vk::Prior, {}}},
    {57422, {vk::Next, {}}},     {57423, {vk::Home, {}}},      {57424, {vk::End, {}}},
    {57425, {vk::Insert, {}}},   {57426, {vk::Delete, {}}},    {57441, {ShiftKey, {}}},
    {57442, {ControlKey, {}}},   {57443, {AltKey, {}}},        {57447, {ShiftKey, {}}},
    {57448, {ControlKey, {}}},   {57449, {AltKey, {}}},
};

// The character Ctrl makes of a key's character, as Windows translates it.
std::optional<unsigned char> ControlCharacter(unsigned char character) {
  if (character == '\r' || character == 8 || character == '\t' || character == Esc ||
      character == ' ')
    return character;
  if (character >= 'a' && character <= 'z') return character - 0x60;
  if (character >= '@' && character <= '_') return character - 0x40;
  return std::nullopt;
}

// code: the key's number (its unshifted Unicode character for text keys); shifted: the shifted
// character when the terminal sent it (0 otherwise).
std::optional<TKey> KeyOfKittyCode(int code, int shifted, TKeyModifiers modifiers) {
  for (const TKittyKey& known : KittyFunctionalKeys)
    if (known.code == code) {
      TKey key = known.key;
      if (key.Character && modifiers.Ctrl) key.Character = ControlCharacter(*key.Character);
      return key;
    }
  if (code < 0x20 || (code >= 0xE000 && code <= 0xF8FF) || code > 0x10FFFF) return std::nullopt;
  TKey key;
  if (code >= 'a' && code <= 'z') key.VirtualKey = code - 32;
  if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) key.VirtualKey = code;
  int typed = shifted > 0 ? shifted
              : (modifiers.Shift && code >= 'a' && code <= 'z') ? code - 32
                                                                 : code;
  unsigned char character = CodePageByte(static_cast<std::uint32_t>(typed));
  key.Character = modifiers.Ctrl ? ControlCharacter(character) : character;
  return key;
}

// ---- CSI and SS3 sequences ----------------------------------------------------------------

// Parameters of a sequence: groups separated by ';', each with sub-parameters separated by ':'
// (an empty one is 0).
using Parameters = std::vector<std::vector<int>>;

Parameters ParseParameters(std::string_view text) {
  Parameters groups(1, std::vector<int>(1, 0));
  for (char c : text) {
    if (c == ';') {
      groups.emplace_back(1, 0);
    } else if (c == ':') {
      groups.back().push_back(0);
    } else if (c >= '0' && c <= '9') {
      int& value = groups.back().back();
      if (value < 10000000) value = value * 10 + (c - '0');
    }
  }
  return groups;
}

int Parameter(const Parameters& parameters, std::size_t group, std::size_t sub = 0,
              int fallback = 0) {
  if (group >= parameters.size() || sub >= parameters[group].size()) return fallback;
  int value = parameters[group][sub];
  return value == 0 ? fallback : value;
}

// Emits a key of a sequence: press and repeat give key-down and character, release gives key-up.
void EmitKey(TInputEvents& events, TKey key, TKeyModifiers modifiers, int event_type) {
  if (key.VirtualKey == vk::Pause && modifiers.Ctrl) key.VirtualKey = vk::Cancel;
  if (event_type == 3)
    Emit(events, TInputEvent::TType::KeyUp, key.VirtualKey, modifiers);
  else
    Press(events, key, modifiers);
}

// Modifiers and event type (1 press, 2 repeat, 3 release) of the usual second parameter group.
void EmitModifiedKey(TInputEvents& events, TKey key, const Parameters& parameters) {
  EmitKey(events, key, ModifiersOf(Parameter(parameters, 1, 0, 1)), Parameter(parameters, 1, 1, 1));
}

// Keys ended by a letter: arrows, Home, End, F1-F4 (CSI and SS3 alike).
std::optional<TKey> KeyOfFinalLetter(char final_byte) {
  switch (final_byte) {
    case 'A': return TKey{vk::Up, {}};
    case 'B': return TKey{vk::Down, {}};
    case 'C': return TKey{vk::Right, {}};
    case 'D': return TKey{vk::Left, {}};
    case 'H': return TKey{vk::Home, {}};
    case 'F': return TKey{vk::End, {}};
    case 'P': return TKey{vk::F1, {}};
    case 'Q': return TKey{vk::F1 + 1, {}};
    case 'R': return TKey{vk::F1 + 2, {}};
    case 'S': return TKey{vk::F1 + 3, {}};
    default: return std::nullopt;
  }
}

// Keys ended by '~' (and rxvt's '^', '$', '@'), by their number.
std::optional<TKey> KeyOfTildeNumber(int number) {
  switch (number) {
    case 1: case 7: return TKey{vk::Home, {}};
    case 2: return TKey{vk::Insert, {}};
    case 3: return TKey{vk::Delete, {}};
    case 4: case 8: return TKey{vk::End, {}};
    case 5: return TKey{vk::Prior, {}};
    case 6: return TKey{vk::Next, {}};
    case 11: case 12: case 13: case 14: case 15: return TKey{vk::F1 + number - 11, {}};
    case 17: case 18: case 19: case 20: case 21: return TKey{vk::F1 + number - 12, {}};
    case 23: case 24: return TKey{vk::F11 + number - 23, {}};
    default: return std::nullopt;
  }
}

void EmitMouse(TInputEvents& events, int code, int column, int row, bool pressed) {
  TInputEvent event;
  event.Type = TInputEvent::TType::Mouse;
  event.Modifiers = {(code & 4) != 0, (code & 16) != 0, (code & 8) != 0};
  event.Motion = (code & 32) != 0;
  event.Column = column;
  event.Row = row;
  event.Pressed = pressed;
  int low = code & 3;
  if (code & 128) return;  // buttons 8 to 11
  if (code & 64) {
    if (low > 1) return;  // horizontal wheel
    event.Button = low == 0 ? TInputEvent::TButton::WheelUp : TInputEvent::TButton::WheelDown;
  } else {
    constexpr TInputEvent::TButton buttons[] = {TInputEvent::TButton::Left, TInputEvent::TButton::Middle,
                                         TInputEvent::TButton::Right, TInputEvent::TButton::None};
    event.Button = buttons[low];
  }
  events.push_back(event);
}

void DecodeCsi(TInputEvents& events, char prefix, std::string_view parameter_text, char final_byte) {
  Parameters parameters = ParseParameters(parameter_text);
  int first = Parameter(parameters, 0);
  if (prefix == '<') {
    if (final_byte == 'M' || final_byte == 'm')
      EmitMouse(events, first, Parameter(parameters, 1), Parameter(parameters, 2),
                final_byte == 'M');
    return;
  }
  if (prefix == '?') {
    if (final_byte == 'u') {
      TInputEvent event;
      event.Type = TInputEvent::TType::KeyboardFlags;
      event.Flags = first;
      events.push_back(event);
    }
    return;
  }
  if (prefix != 0) return;

  switch (final_byte) {
    case 'u': {
      TKeyModifiers modifiers = ModifiersOf(Parameter(parameters, 1, 0, 1));
      if (std::optional<TKey> key = KeyOfKittyCode(first, Parameter(parameters, 0, 1), modifiers)) {
        int event_type = Parameter(parameters, 1, 1, 1);
        // Text the terminal sent with the key replaces the character worked out from it.
        if (parameters.size() > 2 && event_type != 3) {
          if (key->VirtualKey != 0) Emit(events, TInputEvent::TType::KeyDown, key->VirtualKey, modifiers);
          for (int code_point : parameters[2])
            if (code_point > 0)
              Emit(events, TInputEvent::TType::Char, 0, modifiers,
                   CodePageByte(static_cast<std::uint32_t>(code_point)));
          return;
        }
        EmitKey(events, *key, modifiers, event_type);
      }
      return;
    }
    case '~':
      if (first == 27) {  // xterm modifyOtherKeys: CSI 27 ; modifiers ; key ~
        TKeyModifiers modifiers = ModifiersOf(Parameter(parameters, 1, 0, 1));
        if (std::optional<TKey> key = KeyOfKittyCode(Parameter(parameters, 2), 0, modifiers))
          EmitKey(events, *key, modifiers, 1);
      } else if (std::optional<TKey> key = KeyOfTildeNumber(first)) {
        EmitModifiedKey(events, *key, parameters);
      }
      return;
    case '^': case '$': case '@':
      if (std::optional<TKey> key = KeyOfTildeNumber(first))
        EmitKey(events, *key,
                final_byte == '^'   ? WithCtrl
                : final_byte == '$' ? WithShift
                                    : WithCtrl | WithShift,
                1);
      return;
    case 'Z':
      Press(events, {vk::Tab, '\t'}, WithShift | ModifiersOf(Parameter(parameters, 1, 0, 1)));
      return;
    case 'a': case 'b': case 'c': case 'd':  // rxvt Shift+arrows
      Press(events, *KeyOfFinalLetter(static_cast<char>(final_byte - 32)), WithShift);
      return;
    case 'I': case 'O':
      if (parameter_text.empty())
        Emit(events, final_byte == 'I' ? TInputEvent::TType::FocusIn : TInputEvent::TType::FocusOut, 0,
             NoModifiers);
      return;
    default: break;
  }
  if (std::optional<TKey> key = KeyOfFinalLetter(final_byte)) EmitModifiedKey(events, *key, parameters);
}

// Keys of SS3 (ESC O) sequences: cursor and F1-F4 keys in application mode, rxvt's
// Ctrl+arrows, and the keypad in application mode.
void DecodeSs3(TInputEvents& events, std::string_view parameter_text, char final_byte) {
  TKeyModifiers modifiers = ModifiersOf(Parameter(ParseParameters(parameter_text), 0, 0, 1));
  if (std::optional<TKey> key = KeyOfFinalLetter(final_byte)) {
    Press(events, *key, modifiers);
    return;
  }
  if (final_byte >= 'a' && final_byte <= 'd') {
    Press(events, *KeyOfFinalLetter(static_cast<char>(final_byte - 32)), WithCtrl);
    return;
  }
  if (final_byte >= 'p' && final_byte <= 'y') {
    char digit = static_cast<char>('0' + final_byte - 'p');
    Press(events, {digit, static_cast<unsigned char>(digit)}, modifiers);
    return;
  }
  switch (final_byte) {
    case 'M': Press(events, {vk::Return, '\r'}, modifiers); return;
    case 'j': Press(events, {0, '*'}, modifiers); return;
    case 'k': Press(events, {0, '+'}, modifiers); return;
    case 'l': Press(events, {0, ','}, modifiers); return;
    case 'm': Press(events, {0, '-'}, modifiers); return;
    case 'n': Press(events, {0, '.'}, modifiers); return;
    case 'o': Press(events, {0, '/'}, modifiers); return;
    case 'X': Press(events, {0, '='}, modifiers); return;
    default: return;
  }
}

// ---- the byte stream ----------------------------------------------------------------------

std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// A UTF-8 character: its length (0 when incomplete), filling in its code-page byte.
std::size_t DecodeUtf8(std::string_view input, bool at_end, unsigned char& character) {
  auto lead = static_cast<unsigned char>(input[0]);
  std::size_t length = Utf8Length(lead);
  character = '?';
  if (length == 0) return 1;
  std::uint32_t code_point = lead & (0xFF >> (length + 1));
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= input.size()) return at_end ? i : 0;
    auto next = static_cast<unsigned char>(input[i]);
    if ((next & 0xC0) != 0x80) return i;
    code_point = (code_point << 6) | (next & 0x3F);
  }
  bool overlong = (length == 3 && code_point < 0x800) || (length == 4 && code_point < 0x10000);
  bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
  if (!overlong && !surrogate && code_point <= 0x10FFFF) character = CodePageByte(code_point);
  return length;
}

// The length of the rest of a string ended by BEL or ESC \ (terminal replies such as OSC and
// DCS) from `from`, its end included; 0 when the input ends first.
std::size_t ControlStringEnd(std::string_view input, std::size_t from) {
  for (std::size_t i = from; i < input.size(); ++i) {
    if (input[i] == '\a') return i + 1;
    if (input[i] == static_cast<char>(Esc) && i + 1 < input.size() && input[i + 1] == '\\')
      return i + 2;
  }
  return 0;
}

bool StartsControlString(std::string_view input) {
  return input.size() >= 2 && input[0] == static_cast<char>(Esc) &&
         (input[1] == 'P' || input[1] == ']' || input[1] == '_' || input[1] == '^');
}

// A whole control string is skipped; one cut off by the timeout is dropped.
std::size_t SkipControlString(std::string_view input, bool at_end) {
  std::size_t end = ControlStringEnd(input, 2);
  return end == 0 && at_end ? input.size() : end;
}

// A CSI sequence starting at input[0] == ESC, input[1] == '['. Returns its length, 0 when
// incomplete.
std::size_t DecodeCsiSequence(std::string_view input, TInputEvents& events) {
  if (input.size() < 3) return 0;
  if (input[2] == '[') {  // the Linux console's F1-F5: ESC [ [ A .. E
    if (input.size() < 4) return 0;
    if (input[3] >= 'A' && input[3] <= 'E') Press(events, {vk::F1 + input[3] - 'A', {}}, NoModifiers);
    return 4;
  }
  if (input[2] == 'M') {  // X10 mouse report: ESC [ M b x y
    if (input.size() < 6) return 0;
    int code = static_cast<unsigned char>(input[3]) - 32;
    EmitMouse(events, code, static_cast<unsigned char>(input[4]) - 32,
              static_cast<unsigned char>(input[5]) - 32, (code & 3) != 3 || (code & 64) != 0);
    return 6;
  }
  char prefix = 0;
  std::size_t begin = 2;
  if (input[2] == '<' || input[2] == '?' || input[2] == '>' || input[2] == '=') {
    prefix = input[2];
    begin = 3;
  }
  for (std::size_t i = begin; i < input.size(); ++i) {
    auto byte = static_cast<unsigned char>(input[i]);
    // rxvt ends modified keys with '$' (Shift), which elsewhere is an intermediate byte.
    bool rxvt_shift = byte == '$' && prefix == 0 && i > begin;
    if ((byte >= 0x40 && byte <= 0x7E) || rxvt_shift) {
      std::string_view parameters = input.substr(begin, i - begin);
      DecodeCsi(events, prefix, parameters, static_cast<char>(byte));
      return i + 1;
    }
    if (byte < 0x20 || byte > 0x7E || i >= LongestSequence) return i;  // broken: drop it
  }
  return 0;
}

std::size_t DecodeSs3Sequence(std::string_view input, TInputEvents& events) {
  for (std::size_t i = 2; i < input.size(); ++i) {
    auto byte = static_cast<unsigned char>(input[i]);
    if ((byte >= '0' && byte <= '9') || byte == ';') continue;
    if (byte >= 0x40 && byte <= 0x7E) {
      DecodeSs3(events, input.substr(2, i - 2), static_cast<char>(byte));
      return i + 1;
    }
    return i;
  }
  return 0;
}

// A sequence beginning with ESC; 0 when more bytes are needed (never when at_end).
std::size_t DecodeEscape(std::string_view input, bool at_end, TInputEvents& events) {
  if (input.size() < 2) {
    if (!at_end) return 0;
    Press(events, {vk::Escape, Esc}, NoModifiers);
    return 1;
  }
  auto second = static_cast<unsigned char>(input[1]);
  std::size_t length = 0;
  switch (second) {
    case '[': length = DecodeCsiSequence(input, events); break;
    case 'O': length = DecodeSs3Sequence(input, events); break;
    case 'P': case ']': case '_': case '^': length = SkipControlString(input, at_end); break;
    case '\t':  // the Linux console's Shift+Tab
      Press(events, {vk::Tab, '\t'}, WithShift);
      return 2;
    case Esc: {
      // ESC before a whole sequence is Alt with that key (rxvt); before anything else the
      // first ESC is the Esc key.
      if (input.size() >= 3 && (input[2] == '[' || input[2] == 'O')) {
        TInputEvents inner;
        std::size_t inner_length = DecodeEscape(input.substr(1), false, inner);
        if (inner_length == 0) break;
        for (TInputEvent& event : inner) {
          event.Modifiers.Alt = true;
          if (event.Type != TInputEvent::TType::Char) events.push_back(event);
        }
        return inner_length + 1;
      }
      if (input.size() < 3 && !at_end) return 0;
      Press(events, {vk::Escape, Esc}, NoModifiers);
      return 1;
    }
    default:
      if (second >= 0x80) {
        unsigned char ignored;
        std::size_t char_length = DecodeUtf8(input.substr(1), at_end, ignored);
        return char_length == 0 ? 0 : char_length + 1;  // Alt with a non-ASCII key types nothing
      }
      auto [key, modifiers] = KeyOfByte(second);
      Press(events, key, modifiers | WithAlt);
      return 2;
  }
  if (length != 0) return length;
  if (!at_end) return 0;
  // The timeout ended an incomplete sequence: ESC and one byte are Alt with that key, anything
  // longer is a broken sequence and is dropped.
  if (input.size() == 2) {
    auto [key, modifiers] = KeyOfByte(second);
    Press(events, key, modifiers | WithAlt);
  }
  return input.size();
}

std::size_t DecodeOne(std::string_view input, bool at_end, TInputEvents& events) {
  auto byte = static_cast<unsigned char>(input[0]);
  if (byte == Esc) return DecodeEscape(input, at_end, events);
  if (byte < 0x80) {
    auto [key, modifiers] = KeyOfByte(byte);
    Press(events, key, modifiers);
    return 1;
  }
  unsigned char character;
  std::size_t length = DecodeUtf8(input, at_end, character);
  if (length != 0) Emit(events, TInputEvent::TType::Char, 0, NoModifiers, character);
  return length;
}

}  // namespace

std::size_t TKeyDecoder::DecodeNext(std::string_view input, bool at_end, std::vector<TInputEvent>& events) {
  if (pasting_) return TakePasted(input, at_end, events);
  if (input.starts_with(PasteStart)) {
    pasting_ = true;
    return PasteStart.size();
  }
  return DecodeOne(input, at_end, events);
}

std::size_t TKeyDecoder::TakePasted(std::string_view input, bool at_end, std::vector<TInputEvent>& events) {
  if (std::size_t end = input.find(PasteEnd); end != std::string_view::npos) {
    pasted_.append(input.substr(0, end));
    EndPaste(events);
    return end + PasteEnd.size();
  }
  std::size_t kept = 0;  // the longest tail that could begin the end marker
  if (!at_end)
    for (std::size_t length = std::min(input.size(), PasteEnd.size() - 1); length > 0 && kept == 0; --length)
      if (PasteEnd.starts_with(input.substr(input.size() - length))) kept = length;
  pasted_.append(input.substr(0, input.size() - kept));
  return input.size() - kept;
}

void TKeyDecoder::EndPaste(std::vector<TInputEvent>& events) {
  pasting_ = false;
  if (pasted_.empty()) return;
  TInputEvent event;
  event.Type = TInputEvent::TType::Paste;
  event.Text = platform::Utf8ToCp1252(pasted_);
  events.push_back(event);
  pasted_.clear();
}

void TKeyDecoder::Feed(std::string_view bytes, std::vector<TInputEvent>& events) {
  pending_.append(bytes);
  std::string_view input = pending_;
  std::size_t used = 0;
  if (in_control_string_) {
    used = ControlStringEnd(input, 0);
    in_control_string_ = used == 0;
  }
  while (!in_control_string_ && used < input.size()) {
    std::size_t length = DecodeNext(input.substr(used), false, events);
    if (length != 0) {
      used += length;
    } else if (!pasting_ && StartsControlString(input.substr(used))) {
      in_control_string_ = true;  // what came of it so far is dropped, not read again
    } else {
      break;
    }
  }
  // Of a control string still open only an ESC at the end is kept: it may begin its terminator.
  if (in_control_string_) used = input.size() - (input.ends_with(static_cast<char>(Esc)) ? 1 : 0);
  pending_.erase(0, used);
}

void TKeyDecoder::FlushPending(std::vector<TInputEvent>& events) {
  if (in_control_string_) pending_.clear();
  in_control_string_ = false;
  std::string_view input = pending_;
  std::size_t used = 0;
  while (used < input.size()) used += DecodeNext(input.substr(used), true, events);
  if (pasting_) EndPaste(events);
  pending_.clear();
}

}  // namespace console
