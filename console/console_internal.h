#pragma once
// What the console window shares with the other pieces of the console: the terminal's file
// descriptors, the back end showing the screen, and closing without ending the program.
namespace console {

class TScreenOutput;

inline constexpr int kInputFd = 0;
inline constexpr int kOutputFd = 1;

// The back end showing the screen; null while no console is open.
TScreenOutput* ActiveScreenOutput();
// Closes an open console (output and input) without ending the program.
void CloseOpenConsole();

}  // namespace console
