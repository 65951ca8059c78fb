// Opening links and files: which program is started with which arguments, in which folder, never
// through a shell, reaped once it ends; and F12 on the word under the cursor.
#include "speech/links.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "../support/scoped_env.h"
#include "editor_fixture.h"
#include "speech/editor.h"

namespace editor_test {
namespace {

// Children of this process that have not been reaped (running or ended).
int ChildProcesses() {
  int children = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    // Entries of /proc that are not processes give no line here, and neither does a process that
    // ended after the folder was listed. The entry "self" leads to this very process, which is not
    // its own parent and so is not counted.
    if (!std::getline(stat, line)) continue;
    // The second field is the program name in parentheses, which may itself hold spaces or ")", so
    // the split starts after the last one. For "42 (a b) S 7" that is position 7, and position 9
    // begins "S 7": the state, then the parent.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    char state;
    int parent = 0;
    fields >> state >> parent;
    if (parent == ::getpid()) ++children;
  }
  return children;
}

class LinksTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    folder_ = dir_ / "pasta";
    fs::create_directories(folder_);
    fs::create_directories(dir_ / "bin");
    // Records its name, its arguments in brackets and its working folder.
    const std::string recorder = "#!/bin/sh\n{ printf '%s' \"${0##*/}\"; for a in \"$@\"; do printf ' [%s]' \"$a\"; done;"
                                 " printf ' in %s\\n' \"$PWD\"; } >> '" + (dir_ / "calls").string() + "'\n";
    // jogo.exe lies in the working folder, outside PATH, while the other two are found through
    // PATH, ahead of the system's own xdg-open. Each stream is a temporary, closed before the file
    // is run, since Linux refuses to run a file still open for writing.
    for (const fs::path& program : {dir_ / "bin" / "registra", dir_ / "bin" / "xdg-open", folder_ / "jogo.exe"}) {
      std::ofstream(program) << recorder;
      fs::permissions(program, fs::perms::owner_all);
    }
    ::setenv("PATH", ((dir_ / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
    saved_folder_ = fs::current_path();
    fs::current_path(folder_);
  }

  void TearDown() override {
    fs::current_path(saved_folder_);
    EditorTest::TearDown();
  }

  // Each call replaces the whole file, so the line that sends the sound to the capture log has to
  // be written again with every section.
  void UseSettings(const std::string& audira_section) {
    std::ofstream(dir_ / "config" / "Audira.ini")
        << "[TRADUTOR]\nSAIDADEAUDIO=arquivo:" << capture_ << "\n[AUDIRA]\n" << audira_section;
  }

  // The next call recorded, once the program has ended and been reaped.
  std::string NextCall() {
    for (int i = 0; i < 500; ++i) {
      std::vector<std::string> calls;
      std::ifstream file(dir_ / "calls");
      for (std::string line; std::getline(file, line);) calls.push_back(line);
      // The programs append to one file, so calls_read_ marks how many lines earlier checks used
      // up: the third check waits for a third line and returns index 2.
      if (static_cast<int>(calls.size()) > calls_read_ && ChildProcesses() == 0) return calls[calls_read_++];
      platform::HandleEvents(10);
    }
    return "(no call, or a child left unreaped)";
  }

  std::string Registra() const { return (dir_ / "bin" / "registra").string(); }

  fs::path folder_;

 private:
  test_support::SavedEnvironment environment_{"PATH"};
  fs::path saved_folder_;
  int calls_read_ = 0;
};

TEST_F(LinksTest, ProgramAndArgumentsChosenByTheTarget) {
  const std::string in = " in " + folder_.string();
  // With ".txt" the target has 259 characters. The cut to 255 takes off exactly the extension, so
  // xdg-open is expected although PROG.TXT is set.
  const std::string x255(255, 'x');
  const struct {
    const char* name;
    std::string settings, target, call;
  } cases[] = {
      {"a document with its program set", "PROG.TXT=" + Registra(), "carta.txt", "registra [carta.txt]" + in},
      {"the extension follows the last dot of the file name, in any case", "PROG.TXT=" + Registra(),
       "./pasta.v2/Notas.pdf.Txt", "registra [./pasta.v2/Notas.pdf.Txt]" + in},
      {"a name that looks like an option reaches the opener as a path", "", "-manual.doc",
       "xdg-open [./-manual.doc]" + in},
      {"a document without a program opens with xdg-open", "", "carta.doc", "xdg-open [carta.doc]" + in},
      {"an address without a program opens with xdg-open", "", "https://exemplo.com.br/a?b=1&c",
       "xdg-open [https://exemplo.com.br/a?b=1&c]" + in},
      {"an address with its program set", "PROG.HTM=" + Registra(), "www.exemplo.com.br",
       "registra [www.exemplo.com.br]" + in},
      {"a program is started itself, from the current folder", "", "jogo.exe", "jogo.exe" + in},
      {"no shell reads the target", "PROG.TXT=" + Registra(), "$(touch x);rm *.txt",
       "registra [$(touch x);rm *.txt]" + in},
      {"a long target is cut to 255 characters", "PROG.TXT=" + Registra(), x255 + ".txt",
       "xdg-open [" + x255 + "]" + in},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UseSettings(c.settings);
    speech::OpenLinkOrFile(c.target);
    EXPECT_EQ(NextCall(), c.call);
  }
  // Had a shell expanded "$(touch x)", touch would have been found in /usr/bin or /bin and would
  // have left this file in the working folder.
  EXPECT_FALSE(fs::exists(folder_ / "x"));
}

TEST_F(LinksTest, FailedLaunchIsSilent) {
  UseSettings("PROG.TXT=/nao/existe\n");
  speech::OpenLinkOrFile("carta.txt");
  speech::OpenLinkOrFile("outro.exe");
  EXPECT_TRUE(Sounds().empty());
  // No turn of the event loop is made in this test before the count, so a failed start must leave
  // no child behind by the time the call returns.
  EXPECT_EQ(ChildProcesses(), 0);
}

// F12 opens the word under the cursor without the marks around it; a blank field has none.
TEST_F(LinksTest, F12OpensTheWordUnderTheCursor) {
  UseSettings("");
  std::string text = "veja <http://exemplo.com.br/a>. agora";
  // The keys are queued before the field opens. Ctrl+Right leaves "veja" for the next word, F12
  // opens it, and Enter (13) ends the field and is its result.
  Type({Ext(kCtrlRight), Ext(kF12), Code(13)});
  EXPECT_EQ(speech::EditField(text, 1, 12, 60, 60), 13);
  EXPECT_EQ(NextCall(), "xdg-open [http://exemplo.com.br/a] in " + folder_.string());
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"click"}));

  text = "";
  Type({Ext(kF12), Code(13)});
  speech::EditField(text, 1, 12, 60, 60);
  // The list still holds the click of the first field, so the blank one adds only the warning.
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"click", "warning"}));
}

}  // namespace
}  // namespace editor_test
