// Starting outside programs with real short-lived children: command splitting, argument vectors
// without a shell, working folder, exit status, the waits and the pause after return.
#include "book/auExec.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "console/settings.h"
#include "platform/process.h"
#include "tests/support/scoped_env.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

TEST(Launcher, QuotedCommandSplitting) {
  // A quoted command gives up whatever follows its closing quote: that text is trimmed and put in
  // front of the parameters with one space between. `"/opt/prog"   -x  -y   ` with `p` thus gives
  // `-x  -y p`, the inner double space kept. With empty parameters the joining space remains, as
  // in `-x `. An unquoted command is just trimmed, and one whose quote never closes stays whole.
  struct Case {
    const char* command;
    const char* parameters;
    const char* expected_command;
    const char* expected_parameters;
  } cases[] = {
      {"notepad.exe", "a.txt", "notepad.exe", "a.txt"},
      {"  unzip  ", "-o x", "unzip", "-o x"},
      {"\"/opt/audira/unzip\" -o", "\"/tmp/LIVRO.zip\"", "\"/opt/audira/unzip\"",
       "-o \"/tmp/LIVRO.zip\""},
      {"\"/opt/a b/prog\"", "p", "\"/opt/a b/prog\"", "p"},
      {"\"/opt/prog\"   -x  -y   ", "p", "\"/opt/prog\"", "-x  -y p"},
      {"\"/opt/prog\" -x", "", "\"/opt/prog\"", "-x "},
      {"\"no closing quote -x", "p", "\"no closing quote -x", "p"},
  };
  for (const Case& c : cases) {
    book::TSplitCommand split = book::SplitQuotedCommand(c.command, c.parameters);
    EXPECT_EQ(split.Command, c.expected_command) << c.command;
    EXPECT_EQ(split.Parameters, c.expected_parameters) << c.command;
  }
  // The closing quote is looked for within 999 characters only.
  std::string far = "\"" + std::string(999, 'x') + "\" -t";
  // The closing quote stands at index 1000 here, one past the reach, so the command counts as
  // unclosed and `-t` does not move to the parameters.
  EXPECT_EQ(book::SplitQuotedCommand(far, "p").Parameters, "p");
  // With 998 letters the closing quote is at index 999, the last position that is still found.
  std::string near = "\"" + std::string(998, 'x') + "\" -t";
  EXPECT_EQ(book::SplitQuotedCommand(near, "p").Parameters, "-t p");
}

TEST(Launcher, ParametersBecomeArguments) {
  // Double quotes group words and are dropped, even in the middle of a word, and an empty pair
  // still makes an argument. Shell characters such as `$(`, `;` and `|` are plain text, so blanks
  // alone cut that row into seven arguments.
  struct Case {
    const char* text;
    std::vector<std::string> arguments;
  } cases[] = {
      {"-o \"/tmp/a b/LIVRO.zip\"", {"-o", "/tmp/a b/LIVRO.zip"}},
      {"  a   b\tc ", {"a", "b", "c"}},
      {"\"\" x", {"", "x"}},
      {"pre\"mid dle\"post", {"premid dlepost"}},
      {"$(touch x); rm -rf ~ | cat", {"$(touch", "x);", "rm", "-rf", "~", "|", "cat"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::SplitCommandLine(c.text), c.arguments) << c.text;
}

using test_support::SavedEnvironment;

class LauncherRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders;
    // removing the folder first clears what an earlier process with the same id may have left.
    root_ = fs::temp_directory_path() / ("launcher_test_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "config");
    fs::create_directories(root_ / "work folder");
    ::setenv("AUDIRA_CONFIG", (root_ / "config").c_str(), 1);
    ::setenv("AUDIRA_SYSTEM", (root_ / "system").c_str(), 1);
    // No pause after return, so the times measured below are the child's own; an empty or invalid
    // value would add a second to each run.
    console::WriteSuiteSetting("AUDIRA", "TEMPOESPERAPROGVOLTAR", "0");
    // A program that records its arguments and working folder, one per line.
    recorder_ = (root_ / "bin dir" / "record args").string();
    fs::create_directories(root_ / "bin dir");
    // The first line of the script truncates the record and the loop appends to it, so a record
    // holds the latest run alone. It is named after `$0`, which gives a copy of the script its own
    // record. The stream is a temporary, closed at the end of the statement, before anything runs
    // the script.
    std::ofstream(recorder_) << "#!/bin/sh\npwd > \"$0.out\"\nfor a in \"$@\"; do echo \"$a\" >> \"$0.out\"; done\n";
    fs::permissions(recorder_, fs::perms::owner_all);
  }
  void TearDown() override { fs::remove_all(root_); }
  std::string Recorded(const std::string& program) {
    std::ifstream in(program + ".out");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Runs and waits as the extraction does; returns the seconds the waits took.
  double RunAndWait(const std::string& command, const std::string& folder,
                    const std::string& parameters, int& result) {
    auto begin = Clock::now();
    result = book::RunProgram(command, folder, parameters, book::SW_SHOWMINIMIZED);
    // As with ShellExecute on Windows, a value up to 32 means that nothing was started, so there
    // is no child to wait for.
    if (result > 32) {
      book::WaitWhileForeground();
      book::WaitForReturn();
    }
    return std::chrono::duration<double>(Clock::now() - begin).count();
  }

  // Built with the fixture object, before SetUp overwrites the first two variables and before a
  // test changes PATH.
  SavedEnvironment environment_{"AUDIRA_CONFIG", "AUDIRA_SYSTEM", "PATH"};
  fs::path root_;
  std::string recorder_;
};

TEST_F(LauncherRun, ExitStatusOfTheChild) {
  // A child ended by a signal reports 128 plus the signal number, so SIGTERM gives 143. In that
  // row `$$` reaches sh unexpanded, and sh replaces it with its own process id. In the row above
  // it, `exit 9` must arrive as one argument after `-c`.
  struct Case {
    const char* command;
    const char* parameters;
    int status;
  } cases[] = {
      {"/bin/true", "", 0},
      {"/bin/false", "", 1},
      {"\"/bin/sh\" -c", "\"exit 9\"", 9},
      {"sh", "-c \"kill -TERM $$\"", 128 + 15},
  };
  for (const Case& c : cases) {
    int result = 0;
    double seconds = RunAndWait(c.command, "", c.parameters, result);
    EXPECT_GT(result, 32) << c.command;
    EXPECT_EQ(book::LastProgramExitStatus(), c.status) << c.command;
    EXPECT_LT(seconds, 2.0) << c.command << ": the waits must end when the child ends";
  }
}

TEST_F(LauncherRun, WaitLastsUntilTheChildEnds) {
  int result = 0;
  double seconds = RunAndWait("sleep", "", "0.4", result);
  EXPECT_GT(result, 32);
  EXPECT_GE(seconds, 0.4);
  EXPECT_LT(seconds, 2.0);
  EXPECT_EQ(book::LastProgramExitStatus(), 0);
}

TEST_F(LauncherRun, ArgumentsPassWithoutAShell) {
  int result = 0;
  std::string command = "\"" + recorder_ + "\" first";
  RunAndWait(command, (root_ / "work folder").string(),
             "\"two words\" $(touch pwned) ';' \"$HOME\"", result);
  ASSERT_GT(result, 32);
  // `first` comes from the command and precedes the parameters. Single quotes do not group and are
  // kept, while the double quotes around `$HOME` are dropped and the name is not expanded.
  EXPECT_EQ(Recorded(recorder_), (root_ / "work folder").string() +
                                     "\nfirst\ntwo words\n$(touch\npwned)\n';'\n$HOME\n");
  EXPECT_FALSE(fs::exists(root_ / "work folder" / "pwned"));
}

TEST_F(LauncherRun, FailuresAreReportedAsNotStarted) {
  EXPECT_EQ(book::RunProgram("/nonexistent/program", "", "", book::SW_HIDE), book::RunFileNotFound);
  EXPECT_EQ(book::RunProgram("no-such-program-anywhere", "", "", book::SW_HIDE),
            book::RunFileNotFound);
  // The program exists here, so the code returned can come from the missing working folder alone.
  EXPECT_EQ(book::RunProgram("/bin/true", (root_ / "missing").string(), "", book::SW_HIDE),
            book::RunPathNotFound);
  std::string not_executable = (root_ / "bin dir" / "plain").string();
  std::ofstream(not_executable) << "x";
  fs::permissions(not_executable, fs::perms::owner_read);
  // A file without execute permission is a document; with no opener set and no xdg-open on the
  // path there is nothing to open it with.
  ::setenv("PATH", (root_ / "bin dir").c_str(), 1);
  EXPECT_EQ(book::RunProgram(not_executable, "", "", book::SW_HIDE), book::RunNoAssociation);
  // A failed start gives -1, which no exit status can equal, even if earlier tests in the same
  // process left a real one.
  EXPECT_EQ(book::LastProgramExitStatus(), -1);
}

TEST_F(LauncherRun, DocumentsAndAddressesOpenWithTheirProgram) {
  std::string document = (root_ / "work folder" / "carta.txt").string();
  std::ofstream(document) << "texto";
  // The setting is named after the extension in upper case and may carry arguments; the document's
  // name follows them exactly as it was passed in.
  console::WriteSuiteSetting("AUDIRA", "PROG.TXT", "\"" + recorder_ + "\" --view");
  int result = 0;
  RunAndWait("carta.txt", (root_ / "work folder").string(), "", result);
  ASSERT_GT(result, 32);
  EXPECT_EQ(Recorded(recorder_), (root_ / "work folder").string() + "\n--view\ncarta.txt\n");

  // Web addresses go to the program set for HTM. This value has spaces and no quotes, and it still
  // starts, because an unquoted command is taken whole as the program.
  console::WriteSuiteSetting("AUDIRA", "PROG.HTM", recorder_);
  RunAndWait("https://example.org/livro", "", "", result);
  ASSERT_GT(result, 32);
  EXPECT_NE(Recorded(recorder_).find("\nhttps://example.org/livro\n"), std::string::npos);

  // Without a program named for it, a document goes to xdg-open.
  console::WriteSuiteSetting("AUDIRA", "PROG.TXT", "");
  // Its folder goes to the front of PATH, ahead of an installed xdg-open. The copy writes to
  // `xdg-open.out`, so the earlier runs cannot satisfy the check below.
  std::string xdg_open = (root_ / "bin dir" / "xdg-open").string();
  fs::copy_file(recorder_, xdg_open);
  fs::permissions(xdg_open, fs::perms::owner_all);
  ::setenv("PATH", ((root_ / "bin dir").string() + ":" + std::getenv("PATH")).c_str(), 1);
  RunAndWait(document, "", "", result);
  ASSERT_GT(result, 32);
  EXPECT_NE(Recorded(xdg_open).find("\n" + document + "\n"), std::string::npos);
}

TEST_F(LauncherRun, PauseAfterReturnComesFromTheSettings) {
  // Whole numbers from 0 to 1000 are taken as they are, with a leading plus allowed. Negative,
  // larger, empty and non-numeric values all give 1000, and so does `12x`, whose leading digits do
  // not count by themselves.
  struct Case {
    const char* value;
    int milliseconds;
  } cases[] = {{"250", 250}, {"0", 0},   {"1000", 1000}, {"-5", 1000}, {"5000", 1000},
               {"abc", 1000}, {"", 1000}, {"12x", 1000},  {"+300", 300}};
  for (const Case& c : cases) {
    console::WriteSuiteSetting("AUDIRA", "TEMPOESPERAPROGVOLTAR", c.value);
    EXPECT_EQ(book::ReturnPauseMilliseconds(), c.milliseconds) << "'" << c.value << "'";
  }
  console::WriteSuiteSetting("AUDIRA", "TEMPOESPERAPROGVOLTAR", "300");
  int result = 0;
  double seconds = RunAndWait("/bin/true", "", "", result);
  EXPECT_GE(seconds, 0.3);
}

}  // namespace
