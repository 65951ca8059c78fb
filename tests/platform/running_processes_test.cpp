#include "platform/running_processes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/braille_server.h"

namespace {

TEST(RunningProcesses, FindsAProgramByNameOrPath) {
  auto folder = std::filesystem::temp_directory_path() / ("running_" + std::to_string(::getpid()));
  braille_test::ListeningServer server(folder, "celaserv");
  // A name longer than the 15 bytes the kernel keeps as the process name; in a folder of its own,
  // so that it is waited for until it has started.
  braille_test::ListeningServer long_named(folder / "longo", "servidor-braille-local");
  struct Case {
    std::string name;
    bool running;
  } cases[] = {
      {"celaserv", true},
      {"celaserv.exe", true},
      {"CELASERV.EXE", true},
      {(folder / "celaserv").string(), true},
      {"/other/folder/celaserv", false},
      {"celaser", false},
      {"laserv.exe", false},
      {"celaserv.ex", false},
      {"servidor-braille-local.exe", true},
      {"servidor-braille-locale", false},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::IsProcessRunning(c.name), c.running) << c.name;
  std::filesystem::remove_all(folder);
}

}  // namespace
