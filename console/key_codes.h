#pragma once
// The key codes of the console: the second codes of keys that come as 0 and a code (ext::), the
// one-byte codes of keys that act (keys::), the Windows virtual-key numbers the key rules speak
// in (vk::) and the modifiers held.

namespace console {

// Second codes of the keys that come as 0 followed by a code.
namespace ext {
inline constexpr unsigned char
    ShiftTab = 15,  // a terminal sends Tab with Shift held, which readers take the same way
    AltQ = 16, AltW = 17, AltE = 18,  // Alt + letter gives the letter key's PC scan code
    F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66, F9 = 67, F10 = 68,
    F11 = 69, F12 = 70, Home = 71, Up = 72, PageUp = 73, Left = 75, Right = 77, End = 79,
    Down = 80, PageDown = 81, Insert = 82, Delete = 83,
    CtrlF1 = 94, CtrlF2 = 95, CtrlF3 = 96, CtrlF4 = 97, CtrlF5 = 98, CtrlF6 = 99, CtrlF7 = 100,
    CtrlF8 = 101, CtrlF9 = 102, CtrlF10 = 103, CtrlF11 = 104, CtrlF12 = 105,
    CtrlUp = 113, CtrlDown = 114, CtrlLeft = 115, CtrlRight = 116, CtrlEnd = 117,
    CtrlPageDown = 118, CtrlHome = 119, Alt1 = 120, Alt0 = 129, CtrlPageUp = 132,
    ShiftInsert = 254, CtrlInsert = 255;
// The PC code of Alt+F1, which the line editor ends with (the keyboard gives Alt+F1 as F1).
inline constexpr unsigned char AltF1 = 104;
}  // namespace ext

// Codes of keys that GetKey gives in one byte and that act rather than type a character.
namespace keys {
inline constexpr unsigned char CtrlB = 2, CtrlC = 3, CtrlD = 4, Backspace = 8, Tab = 9,
                               CtrlEnter = 10, CtrlK = 11, CtrlL = 12, Enter = 13, CtrlS = 19,
                               CtrlU = 21, CtrlV = 22, CtrlY = 25, Esc = 27, CtrlBackslash = 28,
                               CtrlBackspace = 127;
}  // namespace keys

// Windows virtual-key numbers used by the key rules (letters and digits are their ASCII
// upper-case codes).
namespace vk {
inline constexpr int Cancel = 0x03, Back = 0x08, Tab = 0x09, Return = 0x0D, Pause = 0x13,
                     Escape = 0x1B, Space = 0x20, Prior = 0x21, Next = 0x22, End = 0x23,
                     Home = 0x24, Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28,
                     Insert = 0x2D, Delete = 0x2E, F1 = 0x70, F2 = 0x71, F3 = 0x72, F4 = 0x73,
                     F5 = 0x74, F6 = 0x75, F7 = 0x76, F8 = 0x77, F9 = 0x78, F10 = 0x79,
                     F11 = 0x7A, F12 = 0x7B;
// A letter key A to Z.
inline bool IsLetter(int virtual_key) { return virtual_key >= 'A' && virtual_key <= 'Z'; }
}

struct TKeyModifiers {
  bool Shift = false, Ctrl = false, Alt = false;
};

}  // namespace console
