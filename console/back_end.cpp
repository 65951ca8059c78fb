/*
 * Two values are kept apart: the back end asked for, which may be automatic, and the one in force.
 * SetNextBackEnd prepares both before a console is created, and StartBackEnd settles automatic by
 * looking at the two descriptors. The settings override lasts until the next SetNextBackEnd, so it
 * must be given after that call.
 */
#include "console/back_end.h"

#include <optional>

#include "platform/terminal.h"

namespace console {

namespace {

TConsoleBackEnd g_selected_back_end = TConsoleBackEnd::kAutomatic;
TConsoleBackEnd g_active_back_end = TConsoleBackEnd::kHeadless;
std::optional<TDisplaySettings> g_settings_override;

}  // namespace

void SetNextBackEnd(TConsoleBackEnd back_end) {
  g_selected_back_end = back_end;
  g_active_back_end = back_end == TConsoleBackEnd::kAutomatic ? TConsoleBackEnd::kHeadless : back_end;
  g_settings_override.reset();
}

TConsoleBackEnd ActiveBackEnd() { return g_active_back_end; }

void OverrideDisplaySettings(const TDisplaySettings& settings) { g_settings_override = settings; }

TConsoleBackEnd StartBackEnd() {
  g_active_back_end = g_selected_back_end;
  if (g_active_back_end == TConsoleBackEnd::kAutomatic)
    g_active_back_end = platform::IsTerminal(kInputFd) && platform::IsTerminal(kOutputFd)
                            ? TConsoleBackEnd::kTerminal
                            : TConsoleBackEnd::kPlainStream;
  // Concerns a terminal asked for outright: stdin may then be redirected, but without a terminal
  // on stdout the plain stream takes over.
  if (g_active_back_end == TConsoleBackEnd::kTerminal && !platform::IsTerminal(kOutputFd))
    g_active_back_end = TConsoleBackEnd::kPlainStream;
  return g_active_back_end;
}

TDisplaySettings DisplaySettingsOfNewConsole() {
  return g_settings_override ? *g_settings_override : ReadDisplaySettings();
}

}  // namespace console
