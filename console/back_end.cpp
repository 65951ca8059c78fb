#include "console/back_end.h"

#include <optional>

#include "platform/terminal.h"

namespace console {

namespace {

ConsoleBackEnd g_selected_back_end = ConsoleBackEnd::kAutomatic;
ConsoleBackEnd g_active_back_end = ConsoleBackEnd::kHeadless;
std::optional<TDisplaySettings> g_settings_override;

}  // namespace

void SetNextBackEnd(ConsoleBackEnd back_end) {
  g_selected_back_end = back_end;
  g_active_back_end = back_end == ConsoleBackEnd::kAutomatic ? ConsoleBackEnd::kHeadless : back_end;
  g_settings_override.reset();
}

ConsoleBackEnd ActiveBackEnd() { return g_active_back_end; }

void OverrideDisplaySettings(const TDisplaySettings& settings) { g_settings_override = settings; }

ConsoleBackEnd StartBackEnd() {
  g_active_back_end = g_selected_back_end;
  if (g_active_back_end == ConsoleBackEnd::kAutomatic)
    g_active_back_end = platform::IsTerminal(kInputFd) && platform::IsTerminal(kOutputFd)
                            ? ConsoleBackEnd::kTerminal
                            : ConsoleBackEnd::kPlainStream;
  if (g_active_back_end == ConsoleBackEnd::kTerminal && !platform::IsTerminal(kOutputFd))
    g_active_back_end = ConsoleBackEnd::kPlainStream;
  return g_active_back_end;
}

TDisplaySettings DisplaySettingsOfNewConsole() {
  return g_settings_override ? *g_settings_override : ReadDisplaySettings();
}

}  // namespace console
