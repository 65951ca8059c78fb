#pragma once
// What the pieces of the console share: the terminal's file descriptors, the active screen
// back end, the life of the input side and the clipboard kept by the program itself.
namespace console {

class TScreenOutput;

inline constexpr int kInputFd = 0;
inline constexpr int kOutputFd = 1;

// The back end showing the screen; null while no console is open.
TScreenOutput* ActiveScreenOutput();

// Starts reading the terminal's bytes (none in the headless console) with fresh decoding
// state, and watches the signals that end the program or resize the terminal.
void StartInput();
// Stops reading input and watching signals (the console closes).
void StopInput();

// Forgets the text copied inside the program (a fresh console).
void ClearProgramClipboard();

}  // namespace console
