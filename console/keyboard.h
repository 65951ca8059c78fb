#pragma once
// The key queue and the key codes of the console: one byte per GetKey, keys without a
// character as 0 followed by a code. Terminal input, the mouse and six-key Braille entry
// all feed the same 64-code queue.
#include <cstdint>
#include <functional>

namespace console {

inline constexpr int KeyQueueSize = 64;

bool KeyWaiting();
// Blocks in the event loop until a code is queued, then takes it. When no key can ever come
// (plain stream at end of input) it returns Esc (27) instead of waiting forever.
unsigned char GetKey();
void PushKey(unsigned char code);
int QueuedKeyCount();
// Modifiers held when the code last returned by GetKey was typed (Shift+arrows select in the
// line editor, Alt+arrows and the like).
bool ShiftDown();
bool AltDown();
bool CtrlDown();

// 0 off, 1 plain six-key entry, 2 with the capital and number signs; above 2 counts as 1.
void SetBrailleKeyboardMode(int mode);
int BrailleKeyboardMode();
// True while six-key entry can work: the terminal reports key releases.
bool ChordEntryAvailable();

// Set when the console gains the focus while a mouse button is down: that click only
// activated the window and gives no key.
void SetIgnoreNextClick(bool ignore);
bool IgnoreNextClick();

// Tone output used by SetBrailleKeyboardMode (a looped square wave of the given frequency).
// The speech layer installs its StartTone and StopTone here; without them the tones are
// silent and only the pauses remain.
void SetToneFunctions(std::function<void(int frequency)> start_tone, std::function<void()> stop_tone);
void StartTone(int frequency);
void StopTone();

// ---- the window-procedure side: events in Windows' virtual-key terms -----------------------

// Windows virtual-key numbers used by the key rules (letters and digits are their ASCII
// upper-case codes).
namespace vk {
inline constexpr int Cancel = 0x03, Back = 0x08, Tab = 0x09, Return = 0x0D, Pause = 0x13,
                     Escape = 0x1B, Space = 0x20, Prior = 0x21, Next = 0x22, End = 0x23,
                     Home = 0x24, Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28,
                     Insert = 0x2D, Delete = 0x2E, F1 = 0x70, F11 = 0x7A, F12 = 0x7B;
}

struct TKeyModifiers {
  bool Shift = false, Ctrl = false, Alt = false;
};

// Key pressed (also repeats). Returns true when the key was taken here (the extended table,
// Alt codes, chord keys, Braille mode switches); a key not taken gives its code through
// HandleCharacter.
bool HandleKeyDown(int virtual_key, TKeyModifiers modifiers);
// A character typed (Windows-1252).
void HandleCharacter(unsigned char character, TKeyModifiers modifiers);
// Key released (only terminals that report releases).
void HandleKeyUp(int virtual_key, TKeyModifiers modifiers);

enum class MouseButton { kLeft, kMiddle, kRight };
void HandleMouseButton(MouseButton button);
// distance > 0: wheel away from the user.
void HandleMouseWheel(int distance);
// Focus changes; buttons_down tells whether a mouse button is held at that moment.
void HandleFocus(bool gained, bool buttons_down);

// Pause/Break pressed: ends the program through CloseConsole.
void BreakKeyPressed();

// Empties the queue and clears the chord state and mode (a fresh console).
void ResetKeyboard();
// Called when the back end learns whether key releases are reported.
void SetChordEntryAvailable(bool available);
// The back end is told of Braille mode changes (it asks the terminal for key releases only
// while six-key entry is on).
void SetBrailleModeObserver(std::function<void(int mode)> observer);

}  // namespace console
