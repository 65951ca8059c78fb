// The file chooser: the order of names, the patterns, the search, and choosing by ear.
#include <fstream>

#include "editor_fixture.h"
#include "speech/chooser.h"

namespace editor_test {
namespace {

std::vector<std::string> LongNames(const std::vector<speech::TMySearchRec>& list) {
  std::vector<std::string> names;
  for (const auto& entry : list) names.push_back(entry.LongName);
  return names;
}

// The same text fills the three strings of an entry, so these lists suit tests of order and
// search; differences between the disk name and the listed name need real files.
std::vector<speech::TMySearchRec> Entries(const std::vector<std::string>& long_names) {
  std::vector<speech::TMySearchRec> list;
  for (const auto& name : long_names) list.push_back({name, name, name, false});
  return list;
}

// Plain byte order would put "10 b" before "9 a" and the accented names after "Zeta". Here the
// names compare as AGUA, ARVORE and AVE, which puts both accented ones between "abc" and "ave".
TEST(ChooserOrder, NumbersByValueAccentsFoldedSymbolsLast) {
  auto list = Entries({"_x.epub", "Zeta.epub", "\xC1rvore.epub", "10 b.epub", "abc.epub", "9 a.epub",
                       "ave.epub", "\xE1gua.epub"});
  speech::SortFileList(list);
  EXPECT_EQ(LongNames(list), (std::vector<std::string>{"9 a.epub", "10 b.epub", "abc.epub",
                                                        "\xE1gua.epub", "\xC1rvore.epub", "ave.epub",
                                                        "Zeta.epub", "_x.epub"}));
}

TEST(ChooserOrder, ComparisonForm) {
  struct TCase {
    // Accented bytes are Windows-1252. A literal is split after an escape when the next letters
    // are hex digits, as in "\xC9" "den", or the escape would swallow them.
    std::string name;
    // When true, a leading number is padded with zeros to 15 digits so that text comparison
    // follows its value: 7 becomes fourteen zeros and a 7. A 16-digit number is already longer and
    // stays as it is.
    bool for_sorting;
    std::string form;
  } cases[] = {
      {"a\xE7\xE3o", false, "ACAO"},
      {"\xC9" "den", false, "EDEN"},
      {"\xE6", false, "\x91"},                      // æ has no base letter of its own
      {"\xBA", false, "\xFE"},                      // a symbol sorts after every letter
      {"7 anos", true, "000000000000007 ANOS"},
      {"7 anos", false, "7 ANOS"},
      {"1234567890123456x", true, "1234567890123456X"},
  };
  for (const auto& c : cases) EXPECT_EQ(speech::ComparisonForm(c.name, c.for_sorting), c.form) << c.name;
}

// The trailing star in "*.epub*" also lets "livro.epubx" through. Ignoring case covers accented
// letters too: \xE1 in the pattern matches \xC1 in the name.
TEST(ChooserPatterns, WildcardsIgnoreCaseAndDotStarMatchesNamesWithoutDot) {
  struct TCase {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.epub*", "livro.EPUB", true},   {"*.epub*", "livro.epubx", true},
      {"*.epub*", "livro.pdf", false},   {"a*.*", "ave", true},
      {"a*.*", "ave.txt", true},         {"a*.*", "bola.a", false},
      {"\xE1*.*", "\xC1" "baco.pdf", true}, {"l?vro.*", "livro.txt", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(speech::MatchesPattern(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

// The names on disk are UTF-8, while the lists and patterns use one byte per letter, so this
// folder also exercises the conversion between them.
class ChooserFolderTest : public EditorTest {
 protected:
  void SetUp() override {
    // Must come first: it sets dir_, on which folder_ is built. The base TearDown then removes the
    // books along with dir_.
    EditorTest::SetUp();
    folder_ = dir_ / "livros";
    fs::create_directories(folder_ / "aula.epub");  // a folder is never listed
    for (const char* name : {"bola.epub", "ave.txt", "\xC3\x81" "baco.pdf", "a", "Zeta.epub",
                             ".oculto.epub", "10 dez.epub", "9 nove.epub", "ozonio.epub"})
      std::ofstream(folder_ / name) << "x";
  }
  fs::path folder_;
};

// The bare letter "a" selects names that begin with it, with or without an accent. The lists are
// sorted before comparing, so the order in which the folder is read doesn't matter.
TEST_F(ChooserFolderTest, BuildsTheListFromPatternsAndVowelGroups) {
  auto list = speech::BuildFileList(folder_.string(), "a");
  speech::SortFileList(list);
  EXPECT_EQ(LongNames(list), (std::vector<std::string>{"a", "\xC1" "baco.pdf", "ave.txt"}));
  EXPECT_EQ(list[1].Name, "\xC3\x81" "baco.pdf");  // the name on disk stays as it is

  // Neither the folder "aula.epub" nor the dot file ".oculto.epub" may appear, though both end in
  // .epub.
  list = speech::BuildFileList(folder_.string(), "*.epub");
  speech::SortFileList(list);
  EXPECT_EQ(LongNames(list), (std::vector<std::string>{"9 nove.epub", "10 dez.epub", "bola.epub",
                                                        "ozonio.epub", "Zeta.epub"}));
  EXPECT_TRUE(speech::BuildFileList((folder_ / "nada").string(), "*.epub").empty());
}

TEST_F(ChooserFolderTest, SearchGoesDownFromTheEntryAfterTheCurrent) {
  auto list = Entries({"bola.epub", "ozonio.epub", "Zeta.epub", "zona.epub"});
  // "ozonio" at index 1 has a z inside but doesn't begin with one, so a search with false passes
  // over it to "Zeta" at 2.
  EXPECT_EQ(speech::SearchFileList(list, 0, "z", false), 2);
  EXPECT_EQ(speech::SearchFileList(list, 2, "Z", false), 3);
  EXPECT_EQ(speech::SearchFileList(list, 3, "z", false), -1);  // no wrap to the top
  // Starting from -1 includes entry 0. With true the text may be anywhere in the name, so "ZON"
  // stops at "ozonio" (1) and doesn't go on to "zona" (3).
  EXPECT_EQ(speech::SearchFileList(list, -1, "ZON", true), 1);
  EXPECT_EQ(speech::SearchFileList(list, -1, "\xD3" "Z", false), 1);  // accents folded
}

// Typing the folder and pressing Down opens the list; Down moves and Enter chooses.
TEST_F(ChooserFolderTest, ChoosesAFileByEar) {
  console::MoveCursor(1, 10);
  std::string result;
  Type(Typed(folder_.string()) + std::vector{Ext(kDown), Ext(kDown), Code(13)});
  speech::ChooseFile(10, "*.epub", result);
  EXPECT_TRUE(AllTyped());
  EXPECT_EQ(result, (folder_ / "10 dez.epub").string());
  // The first entry is announced when the list opens, then the second after Down.
  const auto sounds = Sounds();
  const auto nine = std::find(sounds.begin(), sounds.end(), "number 9");
  ASSERT_NE(nine, sounds.end());
  // The search starts at the first announcement, which checks the order of the two as well as
  // their presence.
  EXPECT_NE(std::find(nine, sounds.end(), "number 10"), sounds.end());
}

TEST_F(ChooserFolderTest, UpOnTheFirstEntryWarnsAndDownComesBack) {
  console::MoveCursor(1, 10);
  std::string result;
  // The last Down must return to the first entry: if the warned Up had left the selection there,
  // Down would have moved on to "10 dez.epub".
  Type(Typed(folder_.string() + "/") + std::vector{Ext(kUp), Ext(kUp), Ext(kDown), Code(13)});
  speech::ChooseFile(10, "*.epub", result);
  EXPECT_EQ(result, (folder_ / "9 nove.epub").string());
  const auto sounds = Sounds();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "warning"), sounds.end());
}

TEST_F(ChooserFolderTest, EscInTheListGivesTheFolderAndRestoresTheArea) {
  console::MoveCursor(1, 10);
  // Puts text on row 11, under the field on row 10, where the list will cover it.
  console::ConsoleWrite("\r\n linha de baixo");
  console::MoveCursor(1, 10);
  std::string result;
  Type(Typed(folder_.string()) + std::vector{Ext(kDown), Code(27)});
  speech::ChooseFile(10, "*.epub", result);
  // The slash is added by the chooser; the folder was typed without one.
  EXPECT_EQ(result, folder_.string() + "/");
  EXPECT_EQ(console::ScreenRowText(11).substr(0, 16), " linha de baixo ");
}

TEST_F(ChooserFolderTest, F5FindsANameAndTabReturnsToTheField) {
  console::MoveCursor(1, 10);
  std::string result;
  // The first Enter ends the search text and the second chooses the entry found.
  Type(Typed(folder_.string()) + std::vector{Ext(kDown), Ext(kF5)} + Typed("ze") +
       std::vector{Code(13), Code(13)});
  speech::ChooseFile(10, "*.epub", result);
  EXPECT_EQ(result, (folder_ / "Zeta.epub").string());
  const auto sounds = Sounds();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "_ACHEI"), sounds.end());

  // After Tab the first typed key replaces the whole path in the field, so the result is "outro"
  // alone and not the folder followed by it.
  Type(Typed(folder_.string()) + std::vector{Ext(kDown), Code(9)} + Typed("outro") +
       std::vector{Code(13)});
  speech::ChooseFile(10, "*.epub", result);
  EXPECT_EQ(result, "outro");
}

TEST_F(ChooserFolderTest, EscInTheFieldGivesNothing) {
  console::MoveCursor(1, 10);
  // Starts non-empty to show that Esc clears the caller's string instead of leaving it untouched.
  std::string result = "antes";
  Type(Typed("abc") + std::vector{Code(27)});
  speech::ChooseFile(10, "*.epub", result);
  EXPECT_EQ(result, "");
}

}  // namespace
}  // namespace editor_test
