// The key queue: codes from the key, character and mouse handlers in, one code per GetKey out.
#include "console/keyboard.h"

#include <algorithm>
#include <deque>

#include "console/braille_keyboard.h"
#include "console/console.h"
#include "console/console_input.h"
#include "console/message_pump.h"
#include "platform/event_loop.h"

namespace console {

namespace {

struct TQueuedCode {
  unsigned char code;
  TKeyModifiers modifiers;
  bool pasted;
};
// Typed keys have KeyQueueSize places; pasted characters come on top of them.
std::deque<TQueuedCode> key_queue;
int typed_count = 0;  // typed codes queued
TKeyModifiers last_key_modifiers;

// A paste longer than any field is cut here.
constexpr std::size_t kLongestPaste = 4096;

bool ignore_next_click = false;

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

void Enqueue(unsigned char code, TKeyModifiers modifiers) {
  if (typed_count >= KeyQueueSize) return;
  key_queue.push_back({code, modifiers, false});
  ++typed_count;
}

}  // namespace

bool KeyWaiting() {
  PumpMessages();
  return !key_queue.empty();
}

unsigned char GetKey() {
  if (key_queue.empty()) {
    BeginKeyWait();
    while (!KeyWaiting()) {
      if (!WaitForKeyInput()) {
        EndKeyWait();
        return KeyInputExhausted();
      }
    }
    EndKeyWait();
  }
  const TQueuedCode first = key_queue.front();
  key_queue.pop_front();
  if (!first.pasted) --typed_count;
  last_key_modifiers = first.modifiers;
  return first.code;
}

bool ReadExtendedCode(unsigned char& key) {
  if (key != 0) return false;
  key = GetKey();
  return true;
}

void PushKey(unsigned char code) {
  Enqueue(code, {});
  platform::PostWakeup(kNotifyMessage);
}

int QueuedKeyCount() { return static_cast<int>(key_queue.size()); }
bool ShiftDown() { return last_key_modifiers.Shift; }
bool AltDown() { return last_key_modifiers.Alt; }
bool CtrlDown() { return last_key_modifiers.Ctrl; }

void SetIgnoreNextClick(bool ignore) { ignore_next_click = ignore; }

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
    if (virtual_key >= '1' && virtual_key <= '9') alt_code = static_cast<unsigned char>(ext::Alt1 + virtual_key - '1');
    else if (virtual_key == '0') alt_code = ext::Alt0;
    else if (vk::IsLetter(virtual_key)) alt_code = kLetterScanCodes[virtual_key - 'A'];
    if (alt_code != 0) {
      if (typed_count <= KeyQueueSize - 2) {
        Enqueue(0, modifiers);
        Enqueue(alt_code, modifiers);
      }
      return true;
    }
  }
  if (!modifiers.Ctrl && PressChordKey(virtual_key)) return true;
  for (const TExtendedKey& key : kExtendedKeyTable) {
    if (key.virtual_key != virtual_key) continue;
    if (typed_count > KeyQueueSize - 2) return true;
    unsigned char code = key.code;
    if (modifiers.Ctrl) code = key.ctrl_code;
    else if (key.ctrl_code == ext::CtrlInsert && modifiers.Shift) code = ext::ShiftInsert;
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
  if (typed_count >= KeyQueueSize) return;
  if (modifiers.Ctrl && character == keys::Backspace) character = keys::CtrlBackspace;
  else if (modifiers.Ctrl && character == keys::Enter) character = keys::CtrlEnter;
  Enqueue(character, modifiers);
}

void HandlePaste(std::string_view text) {
  const std::size_t line_end = text.find_first_of("\r\n");
  text = text.substr(0, std::min({line_end, text.size(), kLongestPaste}));
  for (unsigned char character : text)
    if (character >= 32 && character != 127) key_queue.push_back({character, {}, true});
}

void HandleKeyUp(int virtual_key, TKeyModifiers modifiers) {
  if (std::optional<unsigned char> character = ReleaseChordKey(virtual_key, modifiers)) Enqueue(*character, {});
}

void HandleMouseButton(MouseButton button) {
  if (ignore_next_click) {
    ignore_next_click = false;
    return;
  }
  switch (button) {
    case MouseButton::kLeft: PushKey(keys::Enter); break;
    case MouseButton::kRight: PushKey(keys::Esc); break;
    case MouseButton::kMiddle:  // as F9
      PushKey(0);
      PushKey(ext::F9);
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
  PushKey(distance < 0 ? ext::Down : ext::Up);
}

void HandleFocus(bool gained, bool buttons_down) { ignore_next_click = gained && buttons_down; }

void BreakKeyPressed() { CloseConsole(0); }

void ResetKeyboard() {
  key_queue.clear();
  typed_count = 0;
  last_key_modifiers = {};
  ResetBrailleEntry();
  ignore_next_click = false;
}

}  // namespace console
