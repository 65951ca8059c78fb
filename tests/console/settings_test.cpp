// The suite settings store: where the file is, the path shorthands, defaults written back, the
// legacy fallback to the system folder's file.
#include "console/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/paths.h"
#include "tests/support/scoped_env.h"

namespace {

namespace fs = std::filesystem;

using test_support::SavedEnvironment;

// Points the user and system folders at two empty temporary folders, so results do not depend on
// the settings of the machine. Neither folder holds an Audira.ini until a test puts one there, and
// the fallback tests build on that.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("settings_test_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    user_ = (root_ / "user").string();
    system_ = (root_ / "system").string();
    fs::create_directories(user_);
    fs::create_directories(system_);
    ::setenv("AUDIRA_CONFIG", user_.c_str(), 1);
    ::setenv("AUDIRA_SYSTEM", system_.c_str(), 1);
    // This flag is global and outlives a test. It is cleared here and in TearDown, so a test that
    // turns it on cannot change how later ones read and write.
    console::LegacySettings = false;
  }
  void TearDown() override {
    console::LegacySettings = false;
    fs::remove_all(root_);
  }

  // Both folders use the same file name, so the folder argument alone decides whether the user's
  // or the system's file is meant.
  static void Put(const std::string& folder, const std::string& content) {
    std::ofstream(folder + "/Audira.ini", std::ios::binary) << content;
  }
  static std::string Content(const std::string& folder) {
    std::ifstream in(folder + "/Audira.ini", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  SavedEnvironment environment_{"AUDIRA_CONFIG", "AUDIRA_SYSTEM", "HOME", "XDG_CONFIG_HOME"};
  fs::path root_;
  std::string user_, system_;
};

// A leading @/ stands for the program folder and @@/ for the user's settings folder, separately in
// each part of a list split by semicolons: with /opt/a, "@@/s;@/p" gives the user folder plus /s,
// then /opt/a/p. A lone @ expands, but a lone @@ does not. PGMAUDIRA replaces the program folder
// unless it is missing, empty or itself begins with a single @, which would refer back to itself;
// a leading @@/ in it is expanded.
TEST_F(SettingsTest, ShorthandsExpand) {
  const std::string program = platform::ProgramFolder();
  struct Case {
    std::string pgmaudira;  // "(none)" leaves the key out
    std::string value;
    std::string expected;
  } cases[] = {
      {"(none)", "@", program},
      {"(none)", "  @  ", program},
      {"(none)", "@@/som/x.wav", user_ + "/som/x.wav"},
      {"/opt/audira", "@/som", "/opt/audira/som"},
      {"(none)", "@/som", program + "/som"},
      {"", "@/som", program + "/som"},
      {"@", "@/som", program + "/som"},
      {"@/elsewhere", "@/som", program + "/som"},
      {"@@/pgm", "@/som", user_ + "/pgm/som"},
      {"/opt/a", "@/x;@/y", "/opt/a/x;/opt/a/y"},
      {"/opt/a", "@@/s;@/p", user_ + "/s;/opt/a/p"},
      {"/p@/q", "@/s", "/p@/q/s"},
      {"/opt/a", "x@y", "x@y"},
      {"/opt/a", "@@", "@@"},
      {"/opt/a", "/abs/path", "/abs/path"},
  };
  for (const Case& c : cases) {
    std::string file = "[Audira]\r\nVALOR=" + c.value + "\r\n";
    if (c.pgmaudira != "(none)") file += "PGMAUDIRA=" + c.pgmaudira + "\r\n";
    // Each case rewrites the whole file, so a PGMAUDIRA from the case before cannot linger when
    // the key is left out.
    Put(user_, file);
    EXPECT_EQ(console::ReadSuiteSetting("AUDIRA", "VALOR"), c.expected)
        << "value " << c.value << " with PGMAUDIRA " << c.pgmaudira;
  }
}

// A plain read has no default to store, so it must not create the file, unlike
// ReadSuiteSettingDefault.
TEST_F(SettingsTest, MissingSettingReadsEmpty) {
  EXPECT_EQ(console::ReadSuiteSetting("AUDIRA", "FALANDO"), "");
  EXPECT_FALSE(fs::exists(user_ + "/Audira.ini"));
}

TEST_F(SettingsTest, DefaultIsWrittenBackWhenMissingOrBlank) {
  EXPECT_EQ(console::ReadSuiteSettingDefault("AUDIRA", "FALANDO", "Sim"), "Sim");
  EXPECT_EQ(Content(user_), "[AUDIRA]\r\nFALANDO=Sim\r\n");

  // A value made only of control characters counts as blank and is replaced by the default. The
  // padded "Nao" is trimmed in the result, yet its line keeps its blanks because a value that is
  // present is not written back.
  Put(user_, "[AUDIRA]\r\nFALANDO=\x01\x02\r\nECOAROPCAO=  Nao \r\n");
  EXPECT_EQ(console::ReadSuiteSettingDefault("audira", "falando", "Sim"), "Sim");
  EXPECT_EQ(console::ReadSuiteSettingDefault("AUDIRA", "ECOAROPCAO", "Sim"), "Nao");
  // An empty default is stored too, which leaves an entry with nothing after the equals sign.
  EXPECT_EQ(console::ReadSuiteSettingDefault("AUDIRA", "CARACTERESNAOFALAR", ""), "");
  EXPECT_EQ(Content(user_),
            "[AUDIRA]\r\nFALANDO=Sim\r\nECOAROPCAO=  Nao \r\nCARACTERESNAOFALAR=\r\n");
}

TEST_F(SettingsTest, WriteKeepsTheRestOfTheFile) {
  const std::string before =
      "; Audira suite settings\r\n"
      "[TRADUTOR]\r\n"
      "VELOCIDADE = 3\r\n"
      "DirLetras=@/som/letras\r\n"
      "\r\n"
      "[Video]\n"
      "CORFUNDO=1\n";
  // The file mixes line ends on purpose. The replaced entry keeps its CR LF, the [Video] lines
  // keep their LF, and the new section is added with CR LF although the lines just before it end
  // in LF.
  Put(user_, before);
  console::WriteSuiteSetting("tradutor", "VELOCIDADE", "5");
  console::WriteSuiteSetting("LIVRAUD", "DIRLIVRAUD", "/home/leitor/livros");
  EXPECT_EQ(Content(user_),
            "; Audira suite settings\r\n"
            "[TRADUTOR]\r\n"
            "VELOCIDADE=5\r\n"
            "DirLetras=@/som/letras\r\n"
            "\r\n"
            "[Video]\n"
            "CORFUNDO=1\n"
            "\r\n"
            "[LIVRAUD]\r\n"
            "DIRLIVRAUD=/home/leitor/livros\r\n");
}

TEST_F(SettingsTest, SettingsFolderFallsBackToTheSystemFolder) {
  // With no file in either folder the user folder is the answer, so a first write goes there.
  EXPECT_EQ(console::FindSettingsFolder(), user_);
  Put(system_, "[AUDIRA]\r\nFALANDO=Nao\r\n");
  EXPECT_EQ(console::FindSettingsFolder(), system_);
  EXPECT_EQ(console::ReadSuiteSetting("AUDIRA", "FALANDO"), "Nao");
  // The choice is made per file, not per key: once the user has a file, even one without FALANDO,
  // the system value "Nao" is no longer seen.
  Put(user_, "[AUDIRA]\r\n");
  EXPECT_EQ(console::FindSettingsFolder(), user_);
  EXPECT_EQ(console::ReadSuiteSetting("AUDIRA", "FALANDO"), "");
}

TEST_F(SettingsTest, UserFolderComesFromTheEnvironment) {
  ::unsetenv("AUDIRA_CONFIG");
  ::setenv("XDG_CONFIG_HOME", "/xdg/config/", 1);
  // The slash at the end of the variable is dropped before the folder name is joined on.
  EXPECT_EQ(console::FindSettingsFolder(), "/xdg/config/audira");
  ::setenv("XDG_CONFIG_HOME", "relative", 1);
  ::setenv("HOME", "/home/leitor", 1);
  // A relative XDG_CONFIG_HOME is ignored as if it were not set, so the path is built from HOME,
  // the same as after the variable is removed.
  EXPECT_EQ(console::FindSettingsFolder(), "/home/leitor/.config/audira");
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(console::FindSettingsFolder(), "/home/leitor/.config/audira");
  ::unsetenv("AUDIRA_SYSTEM");
  // AUDIRA_SYSTEM is removed last, so the folder searches above still use the empty test folder
  // and cannot find a real file in /etc/audira.
  EXPECT_EQ(console::SystemSettingsFolder(), "/etc/audira");
}

TEST_F(SettingsTest, LegacyFallbackReadsAndWritesTheSystemFile) {
  Put(user_, "[AUDIRA]\r\nFALANDO=Sim\r\n");
  Put(system_, "[AUDIRA]\r\nFALANDO=Nao\r\nLEGADO=S\r\nPGMAUDIRA=/legado\r\n");
  // With the flag off, a key held only by the system file reads as empty because the user's file
  // exists.
  EXPECT_EQ(console::ReadSuiteSetting("AUDIRA", "LEGADO"), "");

  console::LegacySettings = true;
  // With the flag on, the user's value still comes first; the system file answers only for keys
  // the user's file lacks.
  EXPECT_EQ(console::ReadSuiteSetting("AUDIRA", "FALANDO"), "Sim");
  EXPECT_EQ(console::ReadSuiteSetting("AUDIRA", "LEGADO"), "S");
  // The fallback also serves the shorthand: this file has no PGMAUDIRA, so @/som takes /legado
  // from the system file.
  Put(user_, "[AUDIRA]\r\nDIR=@/som\r\n");
  EXPECT_EQ(console::ReadSuiteSetting("AUDIRA", "DIR"), "/legado/som");

  console::WriteSuiteSetting("TRADUTOR", "VELOCIDADE", "4");
  EXPECT_EQ(console::ReadIniValue("TRADUTOR", "VELOCIDADE", "", user_ + "/Audira.ini"), "4");
  EXPECT_EQ(console::ReadIniValue("TRADUTOR", "VELOCIDADE", "", "Audira.ini"), "4");

  // Without a system file the legacy write does not create one.
  fs::remove(system_ + "/Audira.ini");
  console::WriteSuiteSetting("TRADUTOR", "TOM", "2");
  EXPECT_FALSE(fs::exists(system_ + "/Audira.ini"));
}

TEST_F(SettingsTest, DirectReadsAreCutAndNotExpanded) {
  std::string long_value(120, 'v');
  Put(user_, "[TRADUTOR]\r\nDIRDIFONES=@/som/difones\r\nSAIDADEAUDIO=" + long_value +
                 "\r\nDIRLETRAS=" + std::string(60000, 'x') + "\r\n");
  Put(system_, "[BRAILLE]\r\nMODO=2\r\n");
  // Turned on to show that direct reads ignore it: MODO is 2 in the system file, yet the read
  // below returns the given default "0".
  console::LegacySettings = true;
  EXPECT_EQ(console::ReadDirectSetting("TRADUTOR", "DIRDIFONES"), "@/som/difones");
  // Direct reads use a buffer of 80, which leaves 79 characters. The suite read at the end has one
  // of 50000, so 60000 characters become 49999.
  EXPECT_EQ(console::ReadDirectSetting("TRADUTOR", "SAIDADEAUDIO"), std::string(79, 'v'));
  EXPECT_EQ(console::ReadDirectSetting("BRAILLE", "MODO", "0"), "0");
  EXPECT_EQ(console::ReadSuiteSetting("TRADUTOR", "DIRLETRAS"), std::string(49999, 'x'));
}

}  // namespace
