/*
 * Runs the way out in a fixed order: the open console goes quiet, the close handlers run newest
 * first, the console closes, and stdio is flushed before the process exits.
 */
#include "console/program_end.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace console {

namespace {

std::vector<std::function<void()>> g_close_handlers;
TConsoleClosing g_console_closing;

}  // namespace

void AddCloseHandler(std::function<void()> handler) { g_close_handlers.push_back(std::move(handler)); }

void SetConsoleClosing(TConsoleClosing closing) { g_console_closing = std::move(closing); }

void CloseConsole(int exit_status) {
  if (g_console_closing.Quiet) g_console_closing.Quiet();
  for (auto it = g_close_handlers.rbegin(); it != g_close_handlers.rend(); ++it) (*it)();
  g_close_handlers.clear();
  // Comes after the handlers so that they still find the console open.
  if (g_console_closing.Close) g_console_closing.Close();
  std::fflush(nullptr);
  std::exit(exit_status);
}

}  // namespace console
