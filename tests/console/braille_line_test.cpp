// The Braille line against a listener started under the server's program name: the rows it
// receives, and nothing at all when no program of that name runs.
#include "console/braille_line.h"

#include <functional>

#include "console/console.h"
#include "console/settings.h"
#include "console_support.h"
#include "platform/running_processes.h"
#include "tests/support/braille_server.h"

namespace {

using braille_test::ListeningServer;

// A screen row as the server receives it: the 80 cells, then CR LF.
std::string Row(const std::string& text) { return text + std::string(console::ScreenColumns - text.size(), ' ') + "\r\n"; }

class BrailleLine : public HeadlessConsole {
 protected:
  // A new console, as the program creates it, with the server reached on the listener's port.
  void NewConsole(const ListeningServer& server) {
    console::WriteSuiteSetting("AUDIRA", "PORTABRAILLE", std::to_string(server.port()));
    console::SelectConsoleBackEnd(console::TConsoleBackEnd::kHeadless);
    console::OverrideDisplaySettings(console::TDisplaySettings{});
    console::InitConsole();
  }
};

TEST(BrailleLineTitle, TrimsAndCutsTheRow) {
  struct Case {
    std::string row, title;
  } cases[] = {
      {"  Ol\xE1" + std::string(75, ' '), "Ol\xE1"},
      {"\t\x01 Nome:  livro.txt \x02", "Nome:  livro.txt"},
      {std::string(80, ' '), ""},
      {std::string(140, 'y'), std::string(140, 'y')},
      {std::string(150, 'x'), std::string(140, 'x') + "..."},
  };
  for (const Case& c : cases) EXPECT_EQ(console::TitleFromLine(c.row), c.title) << c.row;
}

TEST_F(BrailleLine, SendsEachPaintedRowAndTheCursorsRow) {
  struct Case {
    const char* name;
    std::function<void()> act;
    std::string expected;
  } cases[] = {
      {"text on row 3", [] { console::MoveCursor(1, 3); console::ConsoleWrite("Ol\xE1"); },
       Row("") + Row("Ol\xE1")},
      {"a line feed sends the finished row, then the new one", [] { console::ConsoleWrite("ab\ncd"); },
       Row("ab") + Row("cd")},
      {"a carriage return rewrites the row", [] { console::ConsoleWrite("abc\rX"); }, Row("Xbc")},
      {"clearing to the line end", [] { console::ConsoleWrite("abcdef"); console::MoveCursor(3, 1); console::ClearToLineEnd(); },
       Row("abcdef") + Row("abcdef") + Row("ab")},
      {"a full row wraps only at the next character", [] { console::ConsoleWrite(std::string(81, 'z')); },
       Row(std::string(80, 'z')) + Row("z")},
  };
  for (const Case& c : cases) {
    ListeningServer server(folder_ / c.name, "celaserv");
    NewConsole(server);
    c.act();
    EXPECT_TRUE(console::BrailleLineActive) << c.name;
    EXPECT_EQ(server.ReceivedWhenAtLeast(c.expected.size()), c.expected) << c.name;
  }
}

TEST_F(BrailleLine, NothingIsSentWithoutTheServer) {
  // The same listener under another name: it is there, but it is not the server.
  ListeningServer other(folder_ / "other", "outroserv");
  // Other tests run their own server for a moment; this one needs none running.
  for (int i = 0; i < 500 && platform::IsProcessRunning("celaserv"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (platform::IsProcessRunning("celaserv")) GTEST_SKIP() << "another test's server is running";
  NewConsole(other);
  console::MoveCursor(1, 3);
  console::ConsoleWrite("Ol\xE1\n");
  EXPECT_FALSE(console::BrailleLineActive);
  // A connection would have been made when the first row was shown.
  EXPECT_EQ(other.Connections(), 0);
  EXPECT_EQ(console::ScreenRowText(3).substr(0, 3), "Ol\xE1");
}

}  // namespace
