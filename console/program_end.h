#pragma once
// The way out of the program: the close handlers and the open console's own closing, which the
// console installs when it opens, so that any part (the Break key, a signal, input that ran out)
// can end the program without reaching up to the console.
#include <functional>

namespace console {

// Called on the way out (CloseConsole, exit, signals); used by parts that must release
// something at the end of the program. Handlers run in reverse order of registration.
void AddCloseHandler(std::function<void()> handler);
// Restores the terminal and ends the program. Never returns.
[[noreturn]] void CloseConsole(int exit_status = 0);

// What the open console does on the way out: quiet before the close handlers run (the caret
// hidden, keys typed ahead dropped, so that nothing cuts their last words short) and close after
// them (its screen, input and Braille line given back).
struct TConsoleClosing {
  std::function<void()> Quiet, Close;
};
void SetConsoleClosing(TConsoleClosing closing);

}  // namespace console
