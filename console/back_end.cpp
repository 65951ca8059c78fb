/*
 * Two variables hold the choice: the requested back end, which may stay automatic, and the settled
 * one, which StartBackEnd derives from it when a console is created. Selecting a back end closes
 * the open console first and drops the settings override and the copied text, so an override has
 * to be given after the selection.
 */
#include "console/back_end.h"

#include <optional>

#include "console/clipboard.h"
#include "console/console_internal.h"
#include "console/keyboard.h"
#include "platform/terminal.h"

namespace console {

namespace {

ConsoleBackEnd selected_back_end = ConsoleBackEnd::kAutomatic;
ConsoleBackEnd active_back_end = ConsoleBackEnd::kHeadless;
std::optional<TDisplaySettings> settings_override;

}  // namespace

void SelectConsoleBackEnd(ConsoleBackEnd back_end) {
  CloseOpenConsole();
  ResetKeyboard();
  selected_back_end = back_end;
  active_back_end = back_end == ConsoleBackEnd::kAutomatic ? ConsoleBackEnd::kHeadless : back_end;
  settings_override.reset();
  ClearProgramClipboard();
}

ConsoleBackEnd ActiveBackEnd() { return active_back_end; }

void OverrideDisplaySettings(const TDisplaySettings& settings) { settings_override = settings; }

ConsoleBackEnd StartBackEnd() {
  active_back_end = selected_back_end;
  if (active_back_end == ConsoleBackEnd::kAutomatic)
    active_back_end = platform::IsTerminal(kInputFd) && platform::IsTerminal(kOutputFd) ? ConsoleBackEnd::kTerminal
                                                                                       : ConsoleBackEnd::kPlainStream;
  // A terminal asked for by name still needs a terminal on output. Input is not tested here, so
  // redirected stdin alone does not change that choice.
  if (active_back_end == ConsoleBackEnd::kTerminal && !platform::IsTerminal(kOutputFd))
    active_back_end = ConsoleBackEnd::kPlainStream;
  return active_back_end;
}

TDisplaySettings DisplaySettingsOfNewConsole() {
  return settings_override ? *settings_override : ReadDisplaySettings();
}

}  // namespace console
