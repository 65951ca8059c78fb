// The key queue: codes from the key, character and mouse handlers in, one code at a time out.
#include "console/key_queue.h"

#include <algorithm>
#include <deque>

#include "console/braille_keyboard.h"
#include "console/program_end.h"
#include "platform/event_loop.h"

namespace console {

namespace {

// The modifiers travel with the code, so ShiftDown and its companions describe the key being read,
// not what is held by the time it is read.
struct TQueuedCode {
  unsigned char code;
  TKeyModifiers modifiers;
  bool pasted;
};
// Typed keys have KeyQueueSize places; pasted characters come on top of them.
std::deque<TQueuedCode> g_key_queue;
// Equals the number of entries not marked as pasted and stays within 0 to KeyQueueSize; code that
// adds or removes entries must keep it in step.
int g_typed_count = 0;  // typed codes queued
TKeyModifiers g_last_key_modifiers;
bool g_ignore_next_click = false;

// A paste longer than any field is cut here.
constexpr std::size_t kLongestPaste = 4096;

// Message number posted so that a waiting loop wakes after the mouse queued a key.
constexpr int kNotifyMessage = 0x004E;

struct TExtendedKey {
  int virtual_key;
  unsigned char code, ctrl_code;
};

constexpr TExtendedKey kExtendedKeyTable[] = {
    {vk::F1, ext::F1, ext::CtrlF1},         {vk::F2, ext::F2, ext::CtrlF2},
    {vk::F3, ext::F3, ext::CtrlF3},         {vk::F4, ext::F4, ext::CtrlF4},
    {vk::F5, ext::F5, ext::CtrlF5},         {vk::F6, ext::F6, ext::CtrlF6},
    {vk::F7, ext::F7, ext::CtrlF7},         {vk::F8, ext::F8, ext::CtrlF8},
    {vk::F9, ext::F9, ext::CtrlF9},         {vk::F10, ext::F10, ext::CtrlF10},
    {vk::F11, ext::F11, ext::CtrlF11},      {vk::F12, ext::F12, ext::CtrlF12},
    {vk::Insert, ext::Insert, ext::CtrlInsert}, {vk::Delete, ext::Delete, ext::Delete},
    {vk::Home, ext::Home, ext::CtrlHome},   {vk::End, ext::End, ext::CtrlEnd},
    {vk::Prior, ext::PageUp, ext::CtrlPageUp}, {vk::Next, ext::PageDown, ext::CtrlPageDown},
    {vk::Up, ext::Up, ext::CtrlUp},         {vk::Down, ext::Down, ext::CtrlDown},
    {vk::Left, ext::Left, ext::CtrlLeft},   {vk::Right, ext::Right, ext::CtrlRight},
};

// PC scan codes of the letter keys A .. Z, for Alt + letter.
constexpr unsigned char kLetterScanCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// Drops the code silently when the typed places are full. A caller queuing 0 and a second code
// checks for two free places first, since a lone 0 would make the reader take the next key as its
// second half.
void Enqueue(unsigned char code, TKeyModifiers modifiers) {
  if (g_typed_count >= KeyQueueSize) return;
  g_key_queue.push_back({code, modifiers, false});
  ++g_typed_count;
}

}  // namespace

// Queues without modifiers, so ShiftDown, AltDown and CtrlDown are false once this code is taken.
void PushKey(unsigned char code) {
  Enqueue(code, {});
  platform::PostWakeup(kNotifyMessage);
}

// Includes pasted characters, so it can exceed KeyQueueSize.
int QueuedKeyCount() { return static_cast<int>(g_key_queue.size()); }

std::optional<unsigned char> TakeQueuedKey() {
  if (g_key_queue.empty()) return std::nullopt;
  const TQueuedCode first = g_key_queue.front();
  g_key_queue.pop_front();
  // Pasted characters never took a typed place, so taking one frees none.
  if (!first.pasted) --g_typed_count;
  g_last_key_modifiers = first.modifiers;
  return first.code;
}

bool ShiftDown() { return g_last_key_modifiers.Shift; }
bool AltDown() { return g_last_key_modifiers.Alt; }
bool CtrlDown() { return g_last_key_modifiers.Ctrl; }

void SetIgnoreNextClick(bool ignore) { g_ignore_next_click = ignore; }

// The order of the tests matters: the Ctrl+Alt switches come before the extended table, which
// would otherwise give F11 and F12 their Ctrl codes, and Alt codes come before chord keys, so Alt
// + letter is never part of a chord.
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
      SetBrailleKeyboardMode(BrailleKeyboardMode() + 1);
      return true;
    }
    unsigned char alt_code = 0;
    // Alt+3 gives 120 + 3 - 1 = 122. Alt+0 has its own code because '0' comes before '1' in ASCII
    // but after 9 on the keyboard.
    if (virtual_key >= '1' && virtual_key <= '9') alt_code = static_cast<unsigned char>(ext::Alt1 + virtual_key - '1');
    else if (virtual_key == '0') alt_code = ext::Alt0;
    else if (vk::IsLetter(virtual_key)) alt_code = kLetterScanCodes[virtual_key - 'A'];
    if (alt_code != 0) {
      // Both codes go in or neither: with 63 typed codes queued the key is dropped. It still
      // counts as taken, so its plain character does not slip in instead.
      if (g_typed_count <= KeyQueueSize - 2) {
        Enqueue(0, modifiers);
        Enqueue(alt_code, modifiers);
      }
      return true;
    }
  }
  // A key held with Alt that has no Alt code comes down here too: Alt+Left is queued as plain
  // Left, and AltDown tells the reader the difference.
  if (!modifiers.Ctrl && PressChordKey(virtual_key)) return true;
  for (const TExtendedKey& key : kExtendedKeyTable) {
    if (key.virtual_key != virtual_key) continue;
    if (g_typed_count > KeyQueueSize - 2) return true;
    unsigned char code = key.code;
    // Ctrl wins over Shift. Insert, known by its Ctrl code, is the only key here with a Shift
    // code; Shift with another key shows only in the modifiers.
    if (modifiers.Ctrl) code = key.ctrl_code;
    else if (key.ctrl_code == ext::CtrlInsert && modifiers.Shift) code = ext::ShiftInsert;
    Enqueue(0, modifiers);
    Enqueue(code, modifiers);
    return true;
  }
  return false;
}

void HandleCharacter(unsigned char character, TKeyModifiers modifiers) {
  // During Braille entry letters and spaces come from released chords, so the typed ones are
  // dropped; digits, punctuation and Enter still pass.
  if (BrailleEntryActive() &&
      (character == ' ' || (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z')))
    return;
  if (g_typed_count >= KeyQueueSize) return;
  // A terminal may give these keys the same character with or without Ctrl; the modifier turns 8
  // into 127 and 13 into 10.
  if (modifiers.Ctrl && character == keys::Backspace) character = keys::CtrlBackspace;
  else if (modifiers.Ctrl && character == keys::Enter) character = keys::CtrlEnter;
  Enqueue(character, modifiers);
}

void HandlePaste(std::string_view text) {
  const std::size_t line_end = text.find_first_of("\r\n");
  // With no line end find_first_of gives the largest size, so the other two limits decide. "ab", a
  // line end and "cd" queue only "ab".
  text = text.substr(0, std::min({line_end, text.size(), kLongestPaste}));
  // The unsigned type matters: accented letters lie above 127 and would be negative, and so
  // dropped, as signed characters.
  for (unsigned char character : text)
    if (character >= 32 && character != 127) g_key_queue.push_back({character, {}, true});
}

// A chord gives its character on release, when the whole combination is known; it is queued
// without modifiers.
void HandleKeyUp(int virtual_key, TKeyModifiers modifiers) {
  if (std::optional<unsigned char> character = ReleaseChordKey(virtual_key, modifiers)) Enqueue(*character, {});
}

void HandleMouseButton(TMouseButton button) {
  // The mark is used up by one click or wheel step, so the next one acts normally.
  if (g_ignore_next_click) {
    g_ignore_next_click = false;
    return;
  }
  switch (button) {
    case TMouseButton::kLeft: PushKey(keys::Enter); break;
    case TMouseButton::kRight: PushKey(keys::Esc); break;
    case TMouseButton::kMiddle:  // as F9
      PushKey(0);
      PushKey(ext::F9);
      break;
  }
}

void HandleMouseWheel(int distance) {
  if (g_ignore_next_click) {
    g_ignore_next_click = false;
    return;
  }
  if (distance == 0) return;
  PushKey(0);
  PushKey(distance < 0 ? ext::Down : ext::Up);
}

// Assigns rather than only sets: losing the focus, or gaining it with no button held, also removes
// an older mark.
void HandleFocus(bool gained, bool buttons_down) { g_ignore_next_click = gained && buttons_down; }

void BreakKeyPressed() { CloseConsole(0); }

void ResetKeyboard() {
  g_key_queue.clear();
  // Must go with the clearing of the queue; a count left over would make an empty queue refuse
  // typed keys.
  g_typed_count = 0;
  g_last_key_modifiers = {};
  ResetBrailleEntry();
  g_ignore_next_click = false;
}

}  // namespace console
