#pragma once
// Which back end shows the console: a real terminal, a plain stream (stdin or stdout is not a
// terminal) or headless (tests: the screen lives in memory and keys are injected), and the
// display settings a new console starts with.
#include "console/display.h"

namespace console {

enum class ConsoleBackEnd {
  kAutomatic,    // terminal when stdin and stdout are terminals, else plain stream
  kTerminal,
  kPlainStream,
  kHeadless,
};
// Chooses the back end for the next InitConsole. Closes an open console first (without
// ending the program) and clears the screen state and the key queue: tests call it to start
// from a fresh console.
void SelectConsoleBackEnd(ConsoleBackEnd back_end);
ConsoleBackEnd ActiveBackEnd();
// Display settings to use instead of reading the settings file at the next InitConsole
// (tests).
void OverrideDisplaySettings(const TDisplaySettings& settings);

// ---- used by InitConsole -------------------------------------------------------------------

// Settles the back end of the console being created (automatic becomes terminal or plain
// stream) and returns it.
ConsoleBackEnd StartBackEnd();
// The override, else the settings file's display settings.
TDisplaySettings DisplaySettingsOfNewConsole();

}  // namespace console
