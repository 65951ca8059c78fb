#pragma once
// Which back end shows the console: a real terminal, a plain stream (stdin or stdout is not a
// terminal) or headless (tests: the screen lives in memory and keys are injected), the
// terminal's file descriptors, and the display settings a new console starts with.
#include "console/display.h"

namespace console {

inline constexpr int kInputFd = 0;
inline constexpr int kOutputFd = 1;

enum class TConsoleBackEnd {
  kAutomatic,    // terminal when stdin and stdout are terminals, else plain stream
  kTerminal,
  kPlainStream,
  kHeadless,
};
// The back end for the next InitConsole, with the display settings read from the settings file
// again (SelectConsoleBackEnd of console/console.h closes the open console first).
void SetNextBackEnd(TConsoleBackEnd back_end);
TConsoleBackEnd ActiveBackEnd();
// Display settings to use instead of reading the settings file at the next InitConsole
// (tests).
void OverrideDisplaySettings(const TDisplaySettings& settings);

// ---- used by InitConsole -------------------------------------------------------------------

// Settles the back end of the console being created (automatic becomes terminal or plain
// stream) and returns it.
TConsoleBackEnd StartBackEnd();
// The override, else the settings file's display settings.
TDisplaySettings DisplaySettingsOfNewConsole();

}  // namespace console
