// Screen review over a screen painted here: every key typed as the bytes a terminal sends, what
// was heard read back from the capture log, the review cursor's place asked for with Ctrl+K.
#include <algorithm>
#include <clocale>

#include "console/clipboard.h"
#include "console/magnifier.h"
#include "editor_fixture.h"
#include "engines/dispatcher.h"
#include "engines/system_voices.h"
#include "speech/editor.h"
#include "speech/screen_review.h"
#include "speech/state.h"

namespace editor_test {
namespace {

using Heard = std::vector<std::string>;

std::string C(unsigned char c) { return "_" + std::to_string(int(c)); }

// Keys as a terminal (xterm) sends them. Esc is queued as its code: alone, its byte waits for
// the decoder's timeout and could join the next key.
namespace key {
const TKey Right = Sent("\x1b[C"), Left = Sent("\x1b[D"), Up = Sent("\x1b[A"), Down = Sent("\x1b[B"),
           Home = Sent("\x1b[H"), End = Sent("\x1b[F"), PageUp = Sent("\x1b[5~"),
           PageDown = Sent("\x1b[6~"), CtrlPageUp = Sent("\x1b[5;5~"), CtrlPageDown = Sent("\x1b[6;5~"),
           CtrlLeft = Sent("\x1b[1;5D"), CtrlRight = Sent("\x1b[1;5C"), F1 = Sent("\x1bOP"),
           CtrlF1 = Sent("\x1b[1;5P"), F2 = Sent("\x1bOQ"), F5 = Sent("\x1b[15~"),
           CtrlF5 = Sent("\x1b[15;5~"), F6 = Sent("\x1b[17~"), Tab = Sent("\t"), ShiftTab = Sent("\x1b[Z"),
           Backspace = Sent("\x7f"), Enter = Sent("\r"), CtrlK = Sent("\x0b"), CtrlL = Sent("\x0c"),
           CtrlC = Sent("\x03"), Esc = Code(27);
}  // namespace key

std::vector<TKey> Chars(const std::string& text) {
  std::vector<TKey> keys;
  for (char c : text) keys.push_back(Sent(std::string(1, c)));
  return keys;
}

// The painted screen: row -> (column, attribute, text).
struct TPaint {
  int row, column;
  std::uint8_t attribute;
  std::string text;
};
const TPaint kScreen[] = {
    {1, 1, 0x0F, "Livro: Farol"},
    {3, 1, 0x0F, "  casa  =====  brr  fim"},
    {5, 1, 0x0F, "Nome: "},
    {5, 7, 0x1E, "Ana Luz"},
    {5, 15, 0x0F, "Idade:"},
    {5, 21, 0x1E, "42"},
    {10, 1, 0x0F, "aqui ali aqui"},
    {20, 1, 0x0F, "a\xE7\xE3o! ok"},
    {25, 1, 0x0F, "fim da tela"},
};

// What reading each painted row word by word says (blank rows say nothing).
Heard RowWords(int row) {
  switch (row) {
    case 1: return {"synth Livro ", C(':'), "synth Farol "};
    case 3: return {"synth casa ", C('='), C('='), C('='), C('b'), C('r'), C('r'), "synth fim "};
    case 5: return {"synth Nome ", C(':'), "synth Ana ", "synth Luz ", "synth Idade ", C(':'), "number 42"};
    case 10: return {"synth aqui ", "synth ali ", "synth aqui "};
    case 20: return {"synth a\xE7\xE3o ", C('!'), "synth ok "};
    case 25: return {"synth fim ", "synth da ", "synth tela "};
    default: return {};
  }
}

// Rows read one after the other, each closed by a click.
Heard Rows(int first, int last) {
  Heard heard;
  for (int row = first; row <= last; ++row) {
    Heard words = RowWords(row);
    heard.insert(heard.end(), words.begin(), words.end());
    heard.push_back("click");
  }
  return heard;
}

Heard operator+(Heard a, const Heard& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct TReviewCase {
  const char* name;
  int row, column;  // review starts at the console cursor
  std::vector<TKey> keys;
  Heard heard;
  int end_row, end_column;  // the review cursor afterwards
};

void PrintTo(const TReviewCase& c, std::ostream* out) { *out << c.name; }

const Heard kInvalid = {"warning", "click", "warning"};
const Heard kTwoWarnings = {"warning", "warning"};

std::vector<TReviewCase> Cases() {
  const Heard go_to = {"synth Entre linha e coluna "};
  const Heard search = {"synth Qual texto "};
  return {
      {"Right speaks the character under the cursor", 3, 3, {key::Right, key::Right}, {C('c'), C('a')}, 3, 5},
      {"Left speaks the character before the cursor", 3, 5, {key::Left}, {C('a')}, 3, 4},
      {"Backspace is Left", 3, 5, {key::Backspace}, {C('a')}, 3, 4},
      {"Left in column 1 warns, then the column is corrected", 3, 1, {key::Left}, kTwoWarnings, 3, 1},
      {"Right at column 81 speaks a blank, then the column is corrected", 3, 80, {key::Right, key::Right},
       {C(' '), C(' '), "warning"}, 3, 80},
      {"Home goes to column 1 silently", 3, 10, {key::Home}, {}, 3, 1},
      {"End goes after the last character silently", 3, 10, {key::End}, {}, 3, 24},
      {"End on a blank row goes to column 1", 2, 40, {key::End}, {}, 2, 1},
      {"Up reads the row above", 4, 10, {key::Up}, Rows(3, 3), 3, 1},
      {"Up on row 1 warns and reads nothing", 1, 5, {key::Up}, {"warning"}, 1, 1},
      {"Down clicks and reads the row below", 2, 7, {key::Down}, Heard{"click"} + Rows(3, 3), 3, 1},
      {"Down on the last row clicks and warns", 25, 3, {key::Down}, {"click", "warning"}, 25, 1},
      {"PgUp reads row 1", 10, 5, {key::PageUp}, Rows(1, 1), 1, 1},
      {"PgDn reads the last row", 3, 3, {key::PageDown}, Rows(25, 25), 25, 1},
      {"Enter goes to the next row with a click", 3, 5, {key::Enter}, {"click"}, 4, 1},
      {"Space reads the line and keeps the cursor", 3, 10, Chars(" "), Rows(3, 3), 3, 10},
      {"F1 reads a word and moves past it", 3, 1, {key::F1}, {"synth casa "}, 3, 7},
      {"F1 reads a run of equal signs as three", 3, 9, {key::F1}, {C('='), C('='), C('=')}, 3, 14},
      {"F1 spells a word of consonants", 3, 16, {key::F1}, {C('b'), C('r'), C('r')}, 3, 19},
      {"F1 reads accented words whole and a mark alone", 20, 1, {key::F1, key::F1},
       {"synth a\xE7\xE3o ", C('!')}, 20, 6},
      {"F1 with nothing left on the row clicks and goes to the line end", 3, 30, {key::F1}, {"click"}, 3, 24},
      {"Ctrl+Right and Ctrl+Left move by words", 3, 10,
       {key::CtrlRight, key::CtrlLeft, key::CtrlLeft, key::CtrlLeft}, {"click", "click", "click", "warning"}, 3, 1},
      {"Ctrl+Right past the last word warns and goes to the line end", 3, 21, {key::CtrlRight}, {"warning"}, 3, 24},
      {"Ctrl+Left onto a word at column 1 warns", 1, 3, {key::CtrlLeft}, {"warning"}, 1, 1},
      {"Ctrl+F1 reads the field", 5, 8, {key::CtrlF1}, {"synth Ana ", "synth Luz ", "click"}, 5, 8},
      {"TC reads the field", 5, 8, Chars("tc"), {"synth Ana ", "synth Luz ", "click"}, 5, 8},
      {"IC reads from the field's start to the cursor", 5, 9, Chars("IC"), {"synth Ana ", "click"}, 5, 9},
      {"FC reads from the cursor to the field's end", 5, 11, Chars("fc"), {"synth Luz ", "click"}, 5, 11},
      {"TC on a delimiter warns", 5, 5, Chars("tc"), {"warning"}, 5, 5},
      {"Tab goes past the field's end", 5, 2, {key::Tab}, {"click"}, 5, 6},
      {"Tab from a field running to the last column goes to the line end", 25, 3, {key::Tab}, {}, 25, 12},
      {"Shift+Tab goes before the field's start", 5, 8, {key::ShiftTab}, {"click"}, 5, 5},
      {"IL reads the line up to the cursor", 3, 8, Chars("il"), {"synth casa ", "click"}, 3, 8},
      {"FL reads the line from the cursor", 3, 16, Chars("fl"),
       {C('b'), C('r'), C('r'), "synth fim ", "click"}, 3, 16},
      {"LL is TL", 3, 10, Chars("ll"), Rows(3, 3), 3, 10},
      {"TL on a blank row only clicks", 2, 10, Chars("tl"), {"click"}, 2, 10},
      {"IL at column 1 warns", 3, 1, Chars("il"), {"warning"}, 3, 1},
      {"IT reads the screen up to the cursor and stays there", 3, 5, Chars("it"),
       Rows(1, 2) + Heard{"synth casa ", "click"}, 3, 1},
      {"TT reads the whole screen and ends on the last row", 10, 5, Chars("tt"), Rows(1, 25), 25, 12},
      {"FT reads from the cursor to the end of the screen", 20, 1, Chars("ft"), Rows(20, 25), 25, 12},
      {"LT is TT", 1, 1, Chars("LT"), Rows(1, 25), 25, 12},
      {"Ctrl+PgUp goes to the first letter and reads its line", 20, 5, {key::CtrlPageUp}, Rows(1, 1), 1, 1},
      {"Ctrl+PgDn goes to the last letter and reads its line", 1, 1, {key::CtrlPageDown}, Rows(25, 25), 25, 11},
      {"F6 goes to row and column", 1, 1, std::vector{key::F6} + Chars("0510"),
       go_to + Heard{C('0'), C('5'), C('1'), C('0')}, 5, 10},
      {"F6 beyond the screen is corrected twice", 1, 1, std::vector{key::F6} + Chars("9999"),
       go_to + Heard{C('9'), C('9'), C('9'), C('9'), "warning", "warning"}, 25, 80},
      {"F6 with 00 is corrected to row and column 1", 10, 10, std::vector{key::F6} + Chars("0000"),
       go_to + Heard{C('0'), C('0'), C('0'), C('0'), "warning", "warning"}, 1, 1},
      {"F6 refuses a key that is not a digit", 3, 7, std::vector{key::F6} + Chars("05x"),
       go_to + Heard{C('0'), C('5'), "warning", "warning"}, 3, 7},
      {"F5 finds the text, Ctrl+F5 its next place", 1, 1,
       std::vector{key::F5} + Chars("aqui") + std::vector{key::Enter, key::CtrlF5},
       search + Heard{C('a'), C('q'), C('u'), C('i'), "click", "click"}, 10, 10},
      {"Backspace takes back a character of the search text", 1, 1,
       std::vector{key::F5} + Chars("alx") + std::vector{key::Backspace} + Chars("i") + std::vector{key::Enter},
       search + Heard{C('a'), C('l'), C('x'), "_DEL", C('x'), C('i'), "click"}, 10, 6},
      {"Search does not find text left of the cursor on its row", 10, 7,
       std::vector{key::F5} + Chars("ali") + std::vector{key::Enter},
       search + Heard{C('a'), C('l'), C('i'), "warning", "warning"}, 10, 7},
      {"Esc in the search empties the search text", 1, 1, {key::F5, key::Esc, key::CtrlF5},
       search + kTwoWarnings, 1, 1},
      {"Ctrl+L speaks the position", 5, 12, {key::CtrlL}, {"number 5", "number 12"}, 5, 12},
      {"Ctrl+C is silent", 5, 12, {key::CtrlC}, {}, 5, 12},
      {"an unknown two-letter command", 3, 4, Chars("ix"), kInvalid, 3, 4},
      {"a letter that begins no command", 3, 4, Chars("q"), kInvalid, 3, 4},
      {"a key without a use here", 3, 4, {key::F2}, kInvalid, 3, 4},
      {"a control key without a use here", 3, 4, Chars("\x01"), kInvalid, 3, 4},
  };
}

class ScreenReviewTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    for (const TPaint& paint : kScreen) {
      console::SetTextAttribute(paint.attribute);
      console::MoveCursor(paint.column, paint.row);
      console::ConsoleWrite(paint.text);
    }
    console::SetTextAttribute(0x0F);
  }

  struct TScreenCopy {
    std::vector<std::string> rows;
    std::vector<std::uint8_t> attributes;
    bool operator==(const TScreenCopy&) const = default;
  };
  static TScreenCopy CopyOfScreen() {
    TScreenCopy copy;
    for (int row = 1; row <= console::ScreenRows; ++row) {
      copy.rows.push_back(console::ScreenRowText(row));
      for (int column = 1; column <= console::ScreenColumns; ++column)
        copy.attributes.push_back(console::ScreenAttrAt(column, row));
    }
    return copy;
  }

  // What was heard after the first `from` items.
  Heard SpokenSince(std::size_t from) const {
    const Heard heard = Spoken();
    return Heard(heard.begin() + std::min(from, heard.size()), heard.end());
  }

  // Reviews from (row, column) with the keys, then Esc; checks the entry and exit tones, that
  // the screen is as it was and the cursor back; returns what was heard in between.
  Heard Review(int row, int column, const std::vector<TKey>& keys) {
    const TScreenCopy before = CopyOfScreen();
    const std::size_t heard_before = Spoken().size();
    console::MoveCursor(column, row);
    Type(keys + std::vector{key::Esc});
    speech::ScreenReview();
    EXPECT_TRUE(AllTyped());
    EXPECT_EQ(CopyOfScreen(), before);
    EXPECT_EQ(console::CursorRow(), row);
    EXPECT_EQ(console::CursorColumn(), column);
    const Heard heard = SpokenSince(heard_before);
    if (heard.size() < 3 || heard.front() != "warning" || Heard(heard.end() - 2, heard.end()) != kTwoWarnings) {
      ADD_FAILURE() << "entry and exit tones missing: " << testing::PrintToString(heard);
      return heard;
    }
    return Heard(heard.begin() + 1, heard.end() - 2);
  }
};

class ScreenReviewKeysTest : public ScreenReviewTest, public ::testing::WithParamInterface<TReviewCase> {};

// Every case ends with Ctrl+K, which tells where the review cursor is.
TEST_P(ScreenReviewKeysTest, HeardAndCursorAfterwards) {
  const TReviewCase& c = GetParam();
  const Heard expected = c.heard + Heard{"number " + std::to_string(c.end_row),
                                         "number " + std::to_string(c.end_column)};
  EXPECT_EQ(Review(c.row, c.column, c.keys + std::vector{key::CtrlK}), expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, ScreenReviewKeysTest, ::testing::ValuesIn(Cases()), [](const auto& info) {
  std::string name = info.param.name;
  std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
});

TEST_F(ScreenReviewTest, EnteringAndLeavingOnlySoundsTheTones) {
  EXPECT_EQ(Review(7, 33, {}), Heard{});
}

TEST_F(ScreenReviewTest, CtrlCCopiesEveryRowWithItsLineEnd) {
  console::CopyToClipboard("old");
  Review(3, 3, {key::CtrlC});
  std::vector<char> buffer(4096);
  console::PasteFromClipboard(buffer.data(), int(buffer.size()));
  std::string expected;
  for (int row = 1; row <= console::ScreenRows; ++row) expected += console::ScreenRowText(row) + "\r\n";
  EXPECT_EQ(std::string(buffer.data()), expected);
  EXPECT_EQ(expected.size(), 25u * 82u);
}

// The search text outlives the review that typed it.
TEST_F(ScreenReviewTest, CtrlF5SearchesTheTextOfAnEarlierReview) {
  Review(1, 1, std::vector{key::F5} + Chars("ali") + std::vector{key::Enter});
  EXPECT_EQ(Review(1, 1, {key::CtrlF5, key::CtrlK}), (Heard{"click", "number 10", "number 6"}));
}

// A key typed with the command stops the reading before its first word: the cursor stays
// where reading stopped for the screen commands and goes back for the line commands.
TEST_F(ScreenReviewTest, AWaitingKeyStopsTheReading) {
  EXPECT_EQ(Review(3, 5, {Sent("it\x0b")}), (Heard{"number 1", "number 1"}));
  EXPECT_EQ(Review(3, 5, {Sent("il\x0b")}), (Heard{"number 3", "number 5"}));
}

// The magnifier band shows the review row without its leading blanks, and goes at the end.
// The watcher is due at every turn of the event loop and runs before the typist, registered
// after it, so it sees every row the review waits on before the next key comes.
TEST_F(ScreenReviewTest, MagnifierFollowsTheReviewRow) {
  console::StartMagnifier(1, 1);
  std::vector<std::string> bands;
  platform::TTimer watcher(platform::Clock::now(), [&bands](platform::TTimer& timer) {
    if (console::WaitingForKey() && !console::ShownOverlay().empty()) {
      std::string band;
      for (const console::TOverlayCell& cell : console::ShownOverlay()[0]) band += cell.Glyph;
      band = band.substr(0, band.find_last_not_of(' ') + 1);
      if (bands.empty() || bands.back() != band) bands.push_back(band);
    }
    timer.SetDeadline(platform::Clock::now());
  });
  Review(2, 1, {key::Down, key::Down, key::Down});
  console::StartMagnifier(1, 0);
  EXPECT_EQ(bands, (std::vector<std::string>{"", "casa  =====  brr  fim", "", "Nome: Ana Luz Idade:42"}));
  EXPECT_TRUE(console::ShownOverlay().empty());
}

// With an engine, a range goes to it row by row as one text; F1 still reads one word.
// The voice library sets the process's locale; the tests after this one expect the old one.
TEST_F(ScreenReviewTest, WithAnEngineRowsAreSpokenWhole) {
  const std::string locale = std::setlocale(LC_ALL, nullptr);
  engines::InstallSystemVoices();
  ASSERT_TRUE(engines::EngineOpen(1, 0, 0, "", 5));
  speech::EngineActive = true;
  Review(3, 16, Chars("fl") + std::vector{key::PageDown, key::F1});
  speech::EngineActive = false;
  engines::EngineClose();
  std::setlocale(LC_ALL, locale.c_str());
  EXPECT_EQ(Logged("note engine "), (std::vector<std::string>{"brr  fim" + std::string(57, ' '),
                                                               "fim da tela" + std::string(69, ' '), "fim"}));
}

// From a field of the line editor, Ctrl+Alt+F9 (and Alt+F9) reviews and editing goes on;
// Ctrl+F9 alone ends the field.
TEST_F(ScreenReviewTest, TheLineEditorEntersReview) {
  struct TCase {
    const char* key;
    unsigned char result;
    Heard heard;
  } cases[] = {
      {"\x1b[20;7~", 13, {"warning", "warning", "warning"}},
      {"\x1b[20;3~", 13, {"warning", "warning", "warning"}},
      {"\x1b[20;5~", 102, {}},
  };
  for (const TCase& c : cases) {
    const std::size_t heard_before = Spoken().size();
    std::string text = "saida.txt";
    Type({Sent(c.key), key::Esc, key::Enter});
    EXPECT_EQ(int(speech::EditField(text, 1, 12, 40, 40)), int(c.result)) << c.key;
    EXPECT_EQ(text, "saida.txt");
    EXPECT_EQ(SpokenSince(heard_before), c.heard) << c.key;
    console::ResetKeyboard();
  }
}

}  // namespace
}  // namespace editor_test
