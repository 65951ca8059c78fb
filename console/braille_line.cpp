// The suite's Braille server is a separate program; when it runs, one TCP connection to it is
// made when the first row is shown and kept until the console closes. BRLTTY is reached only
// when the console is a terminal: a called run from a script has no user looking at it.
#include "console/braille_line.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "console/back_end.h"
#include "console/screen.h"
#include "console/screen_output.h"
#include "console/settings.h"
#include "platform/brltty_display.h"
#include "platform/cp1252.h"
#include "platform/running_processes.h"
#include "platform/strings.h"
#include "platform/tcp_client.h"

namespace console {

bool BrailleLineActive = false;

namespace {

constexpr const char* kServerProgram = "celaserv.exe";
constexpr const char* kServerHost = "localhost";
constexpr const char* kServerPort = "80";
constexpr size_t kTitleLength = 140;
constexpr auto kBrlttyRetryInterval = std::chrono::minutes(1);

int g_server_socket = -1;
bool g_server_looked_for = false;
bool g_brltty_shown = false;

int ServerPort() {
  std::string port = ReadSuiteSettingDefault("AUDIRA", "PORTABRAILLE", kServerPort);
  return platform::ParseWholeNumber<std::uint16_t>(port).value_or(80);
}

bool BrlttyWanted() {
  std::string value = ReadSuiteSettingDefault("AUDIRA", "BRLTTY", "Sim");
  return platform::AsciiUpper(value[0]) != 'N';
}

// Connects to the Braille server when it runs; looked for once per console.
void ConnectToServer() {
  g_server_looked_for = true;
  if (!platform::IsProcessRunning(kServerProgram)) return;
  g_server_socket = platform::ConnectTcp(kServerHost, ServerPort());
  BrailleLineActive = g_server_socket >= 0;
}

}  // namespace

void BrailleLineStart() {
  g_server_looked_for = false;
  if (ActiveBackEnd() == TConsoleBackEnd::kTerminal && BrlttyWanted()) {
    platform::StartBrlttyDisplay(kBrlttyRetryInterval);
    g_brltty_shown = true;
  }
}

void BrailleLineStop() {
  platform::CloseTcp(g_server_socket);
  g_server_socket = -1;
  g_server_looked_for = false;
  BrailleLineActive = false;
  if (g_brltty_shown) platform::StopBrlttyDisplay();
  g_brltty_shown = false;
}

void ShowLineOnBraille(int row) {
  if (!g_server_looked_for) ConnectToServer();
  if (!BrailleLineActive && !g_brltty_shown) return;
  const TTextWindow& window = TextWindow();
  std::string text = ScreenRowText(window.Top + row + 1).substr(window.Left, window.Right - window.Left + 1);
  if (BrailleLineActive) {
    SetTitleFromLine(text);
    platform::SendLine(g_server_socket, text);
  }
  if (g_brltty_shown) {
    int cursor = row == CursorRow() - 1 ? std::min(CursorColumn(), window.Right - window.Left + 1) : 0;
    platform::ShowOnBrlttyDisplay(platform::Cp1252ToUtf8(text, '?'), cursor);
  }
}

std::string TitleFromLine(const std::string& text) {
  std::string title(platform::Trim(text, platform::kControlsAndBlank));
  if (title.size() > kTitleLength) title = title.substr(0, kTitleLength) + "...";
  return title;
}

void SetTitleFromLine(const std::string& text) { ShowTitle(TitleFromLine(text)); }

}  // namespace console
