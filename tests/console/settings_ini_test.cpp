// The profile-file reader and writer: names without case, trimmed values, and writes that keep
// every other byte of the file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/ini.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own, named after the process and the test, so that tests running
// at the same time don't touch each other's files. path_ is only a name at first: the file does
// not exist until a test creates it.
class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("ini_test_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process number may have left.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    path_ = (folder_ / "Audira.ini").string();
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The temporary stream is closed at the end of the statement, so the content is in the file
  // before the next call reads it. Binary mode keeps CR LF and lone CR as given.
  void Put(const std::string& content) { std::ofstream(path_, std::ios::binary) << content; }
  std::string Content() const {
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path folder_;
  std::string path_;
};

TEST_F(IniFileTest, ReadsByTheProfileRules) {
  // Mixes CR LF and LF line ends, repeats a key and a section under another case, and leaves the
  // last line open, so one file serves all the cases below.
  Put("top=outside\r\n"
      "; a comment\r\n"
      "[ Audira ]\r\n"
      "  Falando  =   Sim   \r\n"
      "quoted=\"  spaced  \"\n"
      "single='x'\n"
      "half=\"open\n"
      "bare\r\n"
      "empty=\r\n"
      "dup=first\r\n"
      "DUP=second\r\n"
      "ACENTO\xC9=upper\r\n"
      "eq=a=b\r\n"
      "[audira]\r\n"
      "later=hidden\r\n"
      "[Video]\n"
      "tabs=\t\tvalue with inner  spaces\t\n"
      "last=no line end");
  // "(default)" means the entry was not found, "" that it exists without a value; "bare" has no
  // equals sign and still counts as existing. "later" is not found because only the first section
  // of a name is searched, and "top" because it stands before any section. The acento case shows
  // that case is also ignored for accented Windows-1252 letters: E9 finds C9.
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"AUDIRA", "FALANDO", "Sim"},
      {"audira", "falando", "Sim"},
      {"Audira", "quoted", "  spaced  "},
      {"Audira", "single", "x"},
      {"Audira", "half", "\"open"},
      {"Audira", "bare", ""},
      {"Audira", "empty", ""},
      {"Audira", "dup", "first"},
      {"Audira", "acento\xE9", "upper"},
      {"Audira", "eq", "a=b"},
      {"Audira", "later", "(default)"},
      {"Audira", "top", "(default)"},
      {"Audira", "a comment", "(default)"},
      {"VIDEO", "TABS", "value with inner  spaces"},
      {"video", "last", "no line end"},
      {"Missing", "FALANDO", "(default)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::ReadProfileString(c.section, c.key, "(default)", path_, 50000), c.expected)
        << c.section << "/" << c.key;
}

TEST_F(IniFileTest, MissingFileGivesTheDefaultWithoutTrailingBlanks) {
  // The default loses its trailing blanks but keeps the leading ones.
  EXPECT_EQ(platform::ReadProfileString("A", "B", "  dflt  ", path_, 50000), "  dflt");
  // Reading must not create the file.
  EXPECT_FALSE(fs::exists(path_));
}

TEST_F(IniFileTest, ValueIsCutToTheBuffer) {
  Put("[TRADUTOR]\nDIRDIFONES=" + std::string(100, 'x') + "\n");
  // The size counts a terminating zero, as in a C buffer, so 80 leaves 79 characters. A default is
  // cut in the same way.
  EXPECT_EQ(platform::ReadProfileString("TRADUTOR", "DIRDIFONES", "", path_, 80),
            std::string(79, 'x'));
  EXPECT_EQ(platform::ReadProfileString("TRADUTOR", "NONE", std::string(90, 'd'), path_, 80),
            std::string(79, 'd'));
}

TEST_F(IniFileTest, WriteChangesOnlyTheEntryConcerned) {
  // before and after are whole files compared byte for byte, so a changed line end or a lost blank
  // line elsewhere fails too. In the lone CR case the last line is completed to CR LF, while the
  // new entry takes the plain LF used by the header line.
  struct Case {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
  } cases[] = {
      {"replace in place, file's key spelling kept, CR LF kept",
       "; head\r\n[Audira]\r\n  falando = Nao \r\nX=1\r\n\r\n[Other]\r\nFALANDO=keep\r\n",
       "AUDIRA", "FALANDO", "Sim",
       "; head\r\n[Audira]\r\nfalando=Sim\r\nX=1\r\n\r\n[Other]\r\nFALANDO=keep\r\n"},
      {"new key after the section's last entry, before its blank lines",
       "[A]\r\nk=1\r\n\r\n[B]\r\nz=2\r\n", "a", "NEW", "v",
       "[A]\r\nk=1\r\nNEW=v\r\n\r\n[B]\r\nz=2\r\n"},
      {"new key in the last section without a final line end", "[A]\nk=1", "A", "n", "2",
       "[A]\nk=1\nn=2\n"},
      {"new key after a last line that ends in a lone CR", "[A]\nk=1\r", "A", "n", "2",
       "[A]\nk=1\r\nn=2\n"},
      {"new section after a blank line, LF file stays LF", "[A]\nk=1\n", "B", "x", "y",
       "[A]\nk=1\n\n[B]\nx=y\n"},
      {"new section in a file without a final line end", "[A]\r\nk=1", "B", "x", "",
       "[A]\r\nk=1\r\n\r\n[B]\r\nx=\r\n"},
      {"empty section header gets its first key", "[A]\r\n[B]\r\n", "A", "k", "v",
       "[A]\r\nk=v\r\n[B]\r\n"},
      {"only the first of duplicate keys changes", "[A]\nk=1\nk=2\n", "A", "K", "3",
       "[A]\nk=3\nk=2\n"},
      {"Windows-1252 bytes pass unchanged", "[A]\r\nnome=Jo\xE3o\r\n", "A", "outro", "a\xE7\xE3o",
       "[A]\r\nnome=Jo\xE3o\r\noutro=a\xE7\xE3o\r\n"},
  };
  for (const Case& c : cases) {
    Put(c.before);
    EXPECT_TRUE(platform::WriteProfileString(c.section, c.key, c.value, path_)) << c.name;
    EXPECT_EQ(Content(), c.after) << c.name;
  }
}

TEST_F(IniFileTest, WriteCreatesFileAndFolders) {
  std::string nested = (folder_ / "a" / "b" / "Audira.ini").string();
  ASSERT_TRUE(platform::WriteProfileString("AUDIRA", "FALANDO", "Sim", nested));
  // Content() reads path_, so it is pointed at the new file. A file made from nothing gets CR LF
  // line ends and no blank line before its first section.
  path_ = nested;
  EXPECT_EQ(Content(), "[AUDIRA]\r\nFALANDO=Sim\r\n");
  EXPECT_EQ(platform::ReadProfileString("audira", "falando", "", nested, 50000), "Sim");
}

TEST_F(IniFileTest, WriteReplacesTheFileWholeKeepingItsModeAndLink) {
  std::string real = (folder_ / "real.ini").string();
  std::ofstream(real, std::ios::binary) << "[A]\nk=1\n";
  ::chmod(real.c_str(), 0640);
  // path_ is now a link to real.ini. A writer that simply renamed a new file over path_ would
  // replace the link and leave real.ini with the old value.
  fs::create_symlink(real, path_);
  ASSERT_TRUE(platform::WriteProfileString("A", "k", "2", path_));
  EXPECT_TRUE(fs::is_symlink(path_));
  EXPECT_EQ(Content(), "[A]\nk=2\n");
  // 0640 again: read and write for the owner, read for the group. A newly created file would
  // otherwise take its mode from the defaults of the process.
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Nothing temporary is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2);
}

TEST_F(IniFileTest, WriteOfTheValueAlreadyThereLeavesTheFileAlone) {
  Put("[A]\nk=1\nvazio=\n");
  struct stat before {};
  ASSERT_EQ(::stat(path_.c_str(), &before), 0);
  // Section and key differ from the file in case only, so this is the same entry with the same
  // value and nothing needs writing.
  EXPECT_TRUE(platform::WriteProfileString("a", "K", "1", path_));
  EXPECT_TRUE(platform::WriteProfileString("A", "vazio", "", path_));
  struct stat after {};
  ASSERT_EQ(::stat(path_.c_str(), &after), 0);
  // Replacing the file by a new one would give another inode number; the same number shows that no
  // replacement took place.
  EXPECT_EQ(after.st_ino, before.st_ino);
  ASSERT_TRUE(platform::WriteProfileString("A", "k", "2", path_));
  EXPECT_EQ(Content(), "[A]\nk=2\nvazio=\n");
}

// Reads are answered from memory while the file stays as it was; any change shows.
TEST_F(IniFileTest, ReadSeesEveryChangeOfASettledFile) {
  auto read = [this] { return platform::ReadProfileString("A", "k", "", path_, 80); };
  Put("[A]\nk=1\n");
  EXPECT_EQ(read(), "1");
  Put("[A]\nk=2\n");  // in place, same size, within the same second
  EXPECT_EQ(read(), "2");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // settled: kept in memory now
  EXPECT_EQ(read(), "2");
  // The value is now being answered from memory, so this change must be noticed although the
  // file's size is the same.
  Put("[A]\nk=3\n");
  EXPECT_EQ(read(), "3");
  ASSERT_TRUE(platform::WriteProfileString("A", "k", "4", path_));
  EXPECT_EQ(read(), "4");
  // A remembered value must not outlive the file: the read falls back to the empty default.
  fs::remove(path_);
  EXPECT_EQ(read(), "");
}

// Programs started at once each write their keys into one file: none loses another's.
TEST_F(IniFileTest, ConcurrentWritersLoseNoKey) {
  // 8 processes with 12 keys each make 96 entries. Every write has to read the file, add one line
  // and put it back, so writers that overlapped without waiting for each other would drop entries.
  constexpr int kWriters = 8, kKeys = 12;
  std::vector<pid_t> children;
  for (int writer = 0; writer < kWriters; ++writer) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, which skips the rest of the test program; returning from
    // here would run TearDown in the child and delete the folder the others are writing to.
    if (child == 0) {
      bool written = true;
      // The write stands before "&& written", so the remaining keys are still written after one
      // has failed.
      for (int key = 0; key < kKeys; ++key)
        written = platform::WriteProfileString("LIVRAUD", "K" + std::to_string(writer) + "_" + std::to_string(key),
                                               "v", path_) && written;
      ::_exit(written ? 0 : 1);
    }
    children.push_back(child);
  }
  // All children must have ended before the keys are read. A failed check inside a child would not
  // reach this process, so each one reports by its exit status.
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  for (int writer = 0; writer < kWriters; ++writer)
    for (int key = 0; key < kKeys; ++key) {
      const std::string name = "K" + std::to_string(writer) + "_" + std::to_string(key);
      EXPECT_EQ(platform::ReadProfileString("LIVRAUD", name, "", path_, 80), "v") << name;
    }
}

TEST_F(IniFileTest, WriteWhereNoFolderCanBeMadeFails) {
  Put("[A]\nk=1\n");
  // path_ is an ordinary file, so no folder can be made under that name. The write must report
  // this and leave the file as it was.
  EXPECT_FALSE(platform::WriteProfileString("A", "k", "2", path_ + "/Audira.ini"));
  EXPECT_EQ(Content(), "[A]\nk=1\n");
}

}  // namespace
