#pragma once
// The key queue and the key rules that fill it: one byte per GetKey, keys without a character as
// 0 followed by a code. Terminal input, the mouse and six-key Braille entry
// (console/braille_keyboard.h) all feed the same 64-code queue; a paste is queued whole on top.
// The handlers take events in Windows' virtual-key terms.
#include <optional>
#include <string_view>

#include "console/key_codes.h"

namespace console {

inline constexpr int KeyQueueSize = 64;

void PushKey(unsigned char code);
int QueuedKeyCount();
// The oldest queued code, which it takes with the modifiers it was typed with; none when empty.
std::optional<unsigned char> TakeQueuedKey();
// Modifiers held when the code last taken was typed (Shift+arrows select in the line editor,
// Alt+arrows and the like).
bool ShiftDown();
bool AltDown();
bool CtrlDown();

// Set when the console gains the focus while a mouse button is down: that click only
// activated the window and gives no key.
void SetIgnoreNextClick(bool ignore);

// Key pressed (also repeats). Returns true when the key was taken here (the extended table,
// Alt codes, chord keys, Braille mode switches); a key not taken gives its code through
// HandleCharacter.
bool HandleKeyDown(int virtual_key, TKeyModifiers modifiers);
// A character typed (Windows-1252).
void HandleCharacter(unsigned char character, TKeyModifiers modifiers);
// Text pasted in the terminal (Windows-1252): one act of the user, not keys typed ahead, so its
// characters are queued whole, beyond the room kept for typed keys, up to its first line end;
// other control characters are left out.
void HandlePaste(std::string_view text);
// Key released (only terminals that report releases).
void HandleKeyUp(int virtual_key, TKeyModifiers modifiers);

enum class TMouseButton { kLeft, kMiddle, kRight };
void HandleMouseButton(TMouseButton button);
// distance > 0: wheel away from the user.
void HandleMouseWheel(int distance);
// Focus changes; buttons_down tells whether a mouse button is held at that moment.
void HandleFocus(bool gained, bool buttons_down);

// Pause/Break pressed: ends the program through CloseConsole.
void BreakKeyPressed();

// Empties the queue and clears the chord state and mode (a fresh console).
void ResetKeyboard();

}  // namespace console
