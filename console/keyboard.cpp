#include "console/keyboard.h"

#include <array>

#include "console/console.h"
#include "platform/event_loop.h"

namespace console {

namespace {

std::array<unsigned char, KeyQueueSize> key_queue;
std::array<TKeyModifiers, KeyQueueSize> key_modifiers;
int key_count = 0;
TKeyModifiers last_key_modifiers;

int braille_mode = 0;
bool chord_entry_available = false;
unsigned char chord = 0;
unsigned char held = 0;
bool capital_next = false;
bool capitals_lock = false;
bool number_mode = false;

bool ignore_next_click = false;

std::function<void(int)> start_tone_function;
std::function<void()> stop_tone_function;
std::function<void(int)> braille_mode_observer;

// Message number posted so that a waiting loop wakes after the mouse queued a key.
constexpr int kNotifyMessage = 0x004E;
constexpr unsigned char kSpaceBit = 0x40;
constexpr int kToneMs = 200;

struct TExtendedKey {
  int virtual_key;
  unsigned char code, ctrl_code;
};

constexpr TExtendedKey kExtendedKeyTable[] = {
    {0x70, 59, 94},  {0x71, 60, 95},  {0x72, 61, 96},   {0x73, 62, 97},  {0x74, 63, 98},
    {0x75, 64, 99},  {0x76, 65, 100}, {0x77, 66, 101},  {0x78, 67, 102}, {0x79, 68, 103},
    {0x7A, 69, 104}, {0x7B, 70, 105}, {0x2D, 82, 255},  {0x2E, 83, 83},  {0x24, 71, 119},
    {0x23, 79, 117}, {0x21, 73, 132}, {0x22, 81, 118},  {0x26, 72, 113}, {0x28, 80, 114},
    {0x25, 75, 115}, {0x27, 77, 116},
};

// PC scan codes of the letter keys A .. Z, for Alt + letter.
constexpr unsigned char kLetterScanCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// Six-key chord characters (Windows-1252), index = dot bits (bit 0 dot 1 .. bit 5 dot 6).
constexpr unsigned char kChordTable[64] = {
    ' ',  'a',  ',',  'b',  '\'', 'k',  ';',  'l',   // no dot among 4-6
    '^',  'c',  'i',  'f',  0xED, 'm',  's',  'p',   // 4
    '~',  'e',  ':',  'h',  '*',  'o',  '!',  'r',   // 5
    0xAC, 'd',  'j',  'g',  0xE3, 'n',  't',  'q',   // 4 5
    0xFD, 0xE2, '?',  0xEA, '-',  'u',  '"',  'v',   // 6
    '{',  0xEE, 0xF5, 0xE0, 0xF3, 'x',  0xE8, 0xE7,  // 4 6
    '$',  0xFB, 0xFF, 0xFC, '}',  'z',  '=',  0xE1,  // 5 6
    '_',  0xF4, 'w',  0xEF, '#',  'y',  0xFA, 0xE9,  // 4 5 6
};

bool BrailleEntryActive() { return braille_mode != 0 && chord_entry_available; }

bool IsLetterKey(int virtual_key) { return virtual_key >= 'A' && virtual_key <= 'Z'; }

// The chord bit of F D S J K L and the space bar; 0 for other keys.
unsigned char ChordBit(int virtual_key) {
  switch (virtual_key) {
    case 'F': return 0x01;
    case 'D': return 0x02;
    case 'S': return 0x04;
    case 'J': return 0x08;
    case 'K': return 0x10;
    case 'L': return 0x20;
    case vk::Space: return kSpaceBit;
    default: return 0;
  }
}

void Enqueue(unsigned char code, TKeyModifiers modifiers) {
  if (key_count >= KeyQueueSize) return;
  key_queue[key_count] = code;
  key_modifiers[key_count] = modifiers;
  ++key_count;
}

void ClearSignFlags() {
  capital_next = false;
  capitals_lock = false;
  number_mode = false;
}

void SoundTone(int frequency) {
  StartTone(frequency);
  Pause(kToneMs);
  StopTone();
}

// The capital and number signs of mode 2; returns false when the chord produces no character.
bool ApplySignRules(unsigned char& character) {
  if (character == '\'') character = '.';
  else if (character == 0xFB) character = '@';
  if (number_mode) {
    if (character >= 'a' && character <= 'i') character = static_cast<unsigned char>('1' + (character - 'a'));
    else if (character == 'j') character = '0';
    else if (character == '~') number_mode = false;
  }
  if ((capital_next || capitals_lock) && character >= 'a' && character <= 'z')
    character = static_cast<unsigned char>(character - 'a' + 'A');
  if (character == '#') {
    number_mode = true;
    return false;
  }
  if (character == '{') {
    if (capital_next) capitals_lock = true;
    capital_next = true;
    return false;
  }
  capital_next = false;
  return true;
}

void CompleteChord() {
  unsigned char character;
  bool produce = true;
  if (chord & kSpaceBit) {
    ClearSignFlags();
    character = chord == kSpaceBit ? ' ' : static_cast<unsigned char>(kChordTable[chord & 0x3F] & 0x1F);
  } else {
    character = kChordTable[chord];
    if (braille_mode == 2) produce = ApplySignRules(character);
  }
  if (produce) Enqueue(character, {});
  chord = 0;
}

}  // namespace

bool KeyWaiting() {
  InitConsole();
  PumpMessages();
  return key_count > 0;
}

unsigned char GetKey() {
  if (key_count == 0) {
    InitConsole();
    BeginKeyWait();
    while (!KeyWaiting()) {
      if (!WaitForKeyInput()) {
        EndKeyWait();
        return KeyInputExhausted();
      }
    }
    EndKeyWait();
  }
  unsigned char code = key_queue[0];
  last_key_modifiers = key_modifiers[0];
  for (int i = 1; i < key_count; ++i) {
    key_queue[i - 1] = key_queue[i];
    key_modifiers[i - 1] = key_modifiers[i];
  }
  --key_count;
  return code;
}

void PushKey(unsigned char code) {
  Enqueue(code, {});
  platform::PostWakeup(kNotifyMessage);
}

int QueuedKeyCount() { return key_count; }
bool ShiftDown() { return last_key_modifiers.Shift; }
bool AltDown() { return last_key_modifiers.Alt; }
bool CtrlDown() { return last_key_modifiers.Ctrl; }

void SetBrailleKeyboardMode(int mode) {
  if (mode > 2 || mode < 0) mode = 1;
  if (mode == 0) {
    chord = 0;
    held = 0;
    ClearSignFlags();
    if (braille_mode != 0) SoundTone(100);
  } else if (mode == 1) {
    SoundTone(800);
    SoundTone(1600);
  } else {
    SoundTone(800);
    SoundTone(400);
  }
  braille_mode = mode;
  if (braille_mode_observer) braille_mode_observer(mode);
}

int BrailleKeyboardMode() { return braille_mode; }
bool ChordEntryAvailable() { return chord_entry_available; }
void SetChordEntryAvailable(bool available) { chord_entry_available = available; }
void SetBrailleModeObserver(std::function<void(int)> observer) { braille_mode_observer = std::move(observer); }

void SetIgnoreNextClick(bool ignore) { ignore_next_click = ignore; }
bool IgnoreNextClick() { return ignore_next_click; }

void SetToneFunctions(std::function<void(int)> start_tone, std::function<void()> stop_tone) {
  start_tone_function = std::move(start_tone);
  stop_tone_function = std::move(stop_tone);
}

void StartTone(int frequency) {
  if (start_tone_function) start_tone_function(frequency);
}

void StopTone() {
  if (stop_tone_function) stop_tone_function();
}

bool HandleKeyDown(int virtual_key, TKeyModifiers modifiers) {
  if (virtual_key == vk::Cancel || virtual_key == vk::Pause) {
    BreakKeyPressed();
    return true;
  }
  if (modifiers.Alt) {
    if (modifiers.Ctrl && virtual_key == vk::F12) {
      SetBrailleKeyboardMode(0);
      return true;
    }
    if (modifiers.Ctrl && virtual_key == vk::F11) {
      SetBrailleKeyboardMode(braille_mode + 1);
      return true;
    }
    unsigned char alt_code = 0;
    if (virtual_key >= '1' && virtual_key <= '9') alt_code = static_cast<unsigned char>(120 + virtual_key - '1');
    else if (virtual_key == '0') alt_code = 129;
    else if (IsLetterKey(virtual_key)) alt_code = kLetterScanCodes[virtual_key - 'A'];
    if (alt_code != 0) {
      if (key_count <= KeyQueueSize - 2) {
        Enqueue(0, modifiers);
        Enqueue(alt_code, modifiers);
      }
      return true;
    }
  }
  if (!modifiers.Ctrl && BrailleEntryActive()) {
    if (unsigned char bit = ChordBit(virtual_key)) {
      chord |= bit;
      held |= bit;
      return true;
    }
  }
  for (const TExtendedKey& key : kExtendedKeyTable) {
    if (key.virtual_key != virtual_key) continue;
    if (key_count > KeyQueueSize - 2) return true;
    unsigned char code = key.code;
    if (modifiers.Ctrl) code = key.ctrl_code;
    else if (key.ctrl_code == 255 && modifiers.Shift) code = 254;
    Enqueue(0, modifiers);
    Enqueue(code, modifiers);
    return true;
  }
  return false;
}

void HandleCharacter(unsigned char character, TKeyModifiers modifiers) {
  if (BrailleEntryActive() &&
      (character == ' ' || (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z')))
    return;
  if (key_count >= KeyQueueSize) return;
  if (modifiers.Ctrl && character == 8) character = 127;
  else if (modifiers.Ctrl && character == 13) character = 10;
  Enqueue(character, modifiers);
}

void HandleKeyUp(int virtual_key, TKeyModifiers modifiers) {
  if (!BrailleEntryActive()) return;
  if (modifiers.Ctrl || (virtual_key != vk::Space && !IsLetterKey(virtual_key))) {
    ClearSignFlags();
    return;
  }
  held &= static_cast<unsigned char>(~ChordBit(virtual_key));
  if (held != 0) return;
  CompleteChord();
}

void HandleMouseButton(MouseButton button) {
  if (ignore_next_click) {
    ignore_next_click = false;
    return;
  }
  switch (button) {
    case MouseButton::kLeft: PushKey(13); break;
    case MouseButton::kRight: PushKey(27); break;
    case MouseButton::kMiddle:
      PushKey(0);
      PushKey(67);
      break;
  }
}

void HandleMouseWheel(int distance) {
  if (ignore_next_click) {
    ignore_next_click = false;
    return;
  }
  if (distance == 0) return;
  PushKey(0);
  PushKey(distance < 0 ? 80 : 72);
}

void HandleFocus(bool gained, bool buttons_down) { ignore_next_click = gained && buttons_down; }

void ResetKeyboard() {
  key_count = 0;
  last_key_modifiers = {};
  braille_mode = 0;
  chord_entry_available = false;
  chord = 0;
  held = 0;
  ClearSignFlags();
  ignore_next_click = false;
}

}  // namespace console
