// The line editor's keys: what each leaves in the field, which key ends editing, what is heard.
#include <algorithm>

#include "console/clipboard.h"
#include "editor_fixture.h"
#include "speech/editor.h"

namespace editor_test {
namespace {

using Heard = std::vector<std::string>;

// One row of the table: a field offered with a text, the script typed into it, and what must be
// true once editing ends.
struct TEditCase {
  // Also becomes the test's name once its punctuation is replaced, so two rows must differ in more
  // than punctuation.
  const char* name;
  // The first key decides what happens to this text. A printable key replaces it, with two clicks;
  // a movement keeps it. That is why many rows begin with Right, Home or End.
  std::string initial;
  // A longer initial text is cut to this length. Inserting into a full field pushes out the last
  // character: "abcd" with x typed at the second place becomes "axbc". At the end there is nothing
  // to push out, so the key is refused with a warning.
  int max_length;
  std::vector<TKey> keys;
  std::string text;       // the text returned
  unsigned char result;   // the key that ended editing
  // An empty list skips the check, so a row that must be silent has to say kNothing.
  Heard heard;            // what was heard, in order (empty: not checked)
};

// Gives the stem of a character's recording, as Sounds() reports it: C('a') is "_97". The table is
// built outside the fixture, where its protected Char can't be reached.
std::string C(unsigned char c) { return "_" + std::to_string(int(c)); }

// A marker that stands for silence, since an empty list already means "not checked".
const Heard kNothing = {"(nothing)"};

// The rows expect the new cursor, where a movement speaks the character it reaches. End goes one
// past the text, so "abc" in a field of 20 speaks a blank; a full field has no such place, so
// "abcd" in a field of 4 speaks d. Right, unlike End, stops on the last character and repeats it.
// Backspace announces the character it removed, Delete the one that takes its place.
std::vector<TEditCase> Cases() {
  // A plain key that ends editing is returned as its own code. An extended key, sent as 0 and a
  // second code, is returned as that second code: Up gives 72. The rows that end with Enter show
  // that the keys before it did not end editing.
  const unsigned char kEnter = 13, kEsc = 27;
  return {
      {"typing into an empty field", "", 20, Typed("abc") + std::vector{Code(kEnter)}, "abc", kEnter,
       {C('a'), C('b'), C('c')}},
      {"first key replaces an offered text", "casa", 20, {Code('x'), Code(kEnter)}, "x", kEnter,
       {"click", "click", C('x')}},
      {"moving first keeps the offered text", "casa", 20, {Ext(kRight), Code('x'), Code(kEnter)},
       "cxasa", kEnter, {C('a'), C('x')}},
      {"a control key first clicks but keeps the text", "casa", 20, {Code(1), Code(kEnter)}, "casa",
       kEnter, {"click", "click"}},
      {"text longer than the field is cut", "abcdefgh", 5, {Code(kEnter)}, "abcde", kEnter, kNothing},
      {"typing into a full field loses the last character", "abcd", 4,
       {Ext(kRight), Code('x'), Code(kEnter)}, "axbc", kEnter, {C('b'), C('x')}},
      {"typing past the end of a full field warns", "abcd", 4, {Ext(kEnd), Code('x'), Code(kEnter)},
       "abcd", kEnter, {C('d'), "warning"}},
      {"Up ends editing", "ab", 20, {Ext(kUp)}, "ab", kUp, kNothing},
      {"Down ends editing", "ab", 20, {Ext(kDown)}, "ab", kDown, kNothing},
      {"PgUp ends editing", "ab", 20, {Ext(kPgUp)}, "ab", kPgUp, kNothing},
      {"PgDn ends editing", "ab", 20, {Ext(kPgDn)}, "ab", kPgDn, kNothing},
      {"Insert ends editing", "ab", 20, {Ext(kInsert)}, "ab", kInsert, kNothing},
      {"F2 ends editing", "ab", 20, {Ext(kF2)}, "ab", kF2, kNothing},
      {"Tab ends editing", "ab", 20, {Code(9)}, "ab", 9, kNothing},
      {"Ctrl+B ends editing", "ab", 20, {Code(2)}, "ab", 2, kNothing},
      {"Ctrl+Enter ends editing", "ab", 20, {Code(10)}, "ab", 10, kNothing},
      {"Esc ends editing and keeps the text", "ab", 20, {Code(kEsc)}, "ab", kEsc, kNothing},
      {"Alt+1 does nothing", "ab", 20, {Ext(120), Code(kEnter)}, "ab", kEnter, kNothing},
      {"Alt+Q then a slash types the slash", "", 20, {Ext(16), Code('/'), Code(kEnter)}, "/", kEnter,
       {C('/')}},
      {"Alt+Q then an extended key ends with 16", "", 20, {Ext(16), Ext(kUp)}, "", 16, kNothing},
      {"Backspace deletes before the cursor", "", 20, Typed("ab") + std::vector{Code(8), Code(kEnter)},
       "a", kEnter, {C('a'), C('b'), "_DEL", C('b')}},
      {"Backspace at the start warns", "ab", 20, {Ext(kHome), Code(8), Code(kEnter)}, "ab", kEnter,
       {C('a'), "warning"}},
      {"Ctrl+D blanks from the cursor", "abcdef", 20,
       {Ext(kRight), Ext(kRight), Code(4), Code(kEnter)}, "ab", kEnter, {C('b'), C('c'), "_APFCPO"}},
      {"Ctrl+S deletes before the cursor", "abcdef", 20,
       {Ext(kRight), Ext(kRight), Code(19), Code(kEnter)}, "cdef", kEnter, {C('b'), C('c'), "_APICPO"}},
      {"Ctrl+Y blanks the field", "abcdef", 20, {Ext(kRight), Code(25), Code(kEnter)}, "", kEnter,
       {C('b'), "_CPOAPA"}},
      {"Ctrl+U restores the text offered", "casa", 20,
       {Ext(kRight), Code('x'), Code(21), Code(kEnter)}, "casa", kEnter,
       {C('a'), C('x'), "warning", "warning", "warning"}},
      {"Home and End speak the character reached", "abc", 20, {Ext(kEnd), Ext(kHome), Code(kEnter)},
       "abc", kEnter, {C(' '), C('a')}},
      {"Left at the first character speaks it", "abc", 20, {Ext(kLeft), Code(kEnter)}, "abc", kEnter,
       {C('a')}},
      {"Right stops on the last character", "ab", 2, {Ext(kRight), Ext(kRight), Code(kEnter)}, "ab",
       kEnter, {C('b'), C('b')}},
      {"Right past the end of a full field warns", "ab", 2, {Ext(kEnd), Ext(kRight), Code(kEnter)},
       "ab", kEnter, {C('b'), "warning"}},
      {"Delete removes silently and speaks the next character", "abc", 20,
       {Ext(kDelete), Code(kEnter)}, "bc", kEnter, {C('b')}},
      {"Ctrl+Right moves to the next word", "um dois tres", 20,
       {Ext(kCtrlRight), Ext(kCtrlRight), Code('X'), Code(kEnter)}, "um dois Xtres", kEnter,
       {"click", "click", C('X')}},
      {"Ctrl+Right over digits stops after them", "123 ab", 20, {Ext(kCtrlRight), Code('X'), Code(kEnter)},
       "123 Xab", kEnter, {"click", C('X')}},
      {"Ctrl+Right past the last word warns and goes after it", "um dois", 20,
       {Ext(kCtrlRight), Ext(kCtrlRight), Code('!'), Code(kEnter)}, "um dois!", kEnter,
       {"click", "warning", C('!')}},
      {"Ctrl+Left goes to the previous word's start", "um dois tres", 20,
       {Ext(kEnd), Ext(kCtrlLeft), Code('X'), Code(kEnter)}, "um dois Xtres", kEnter,
       {C(' '), "click", C('X')}},
      {"Ctrl+Left at the start warns", "um", 20, {Ext(kCtrlLeft), Code(kEnter)}, "um", kEnter,
       {"warning"}},
      {"Ctrl+Backspace deletes the word before the cursor", "um dois tres", 20,
       {Ext(kEnd), Code(127), Code(kEnter)}, "um dois", kEnter, {}},
      {"F4 switches the typing echo off", "", 20, {Ext(kF4), Code('a'), Code(kEnter)}, "a", kEnter,
       {"_FALDLG"}},
      {"Alt+F1 ends with 104", "ab", 20, {WithAlt(console::vk::F1)}, "ab", 104, kNothing},
      {"Ctrl+F4 answered with Esc keeps the speech as it is", "ab", 20,
       {Ext(97), Code(kEsc), Code(kEnter)}, "ab", kEnter, {"_VELOC"}},
  };
}

// Each row runs with its own SetUp, so it starts with an empty log and with the typing echo on,
// even after the row that switches the echo off.
class EditorKeysTest : public EditorTest, public ::testing::WithParamInterface<TEditCase> {};

TEST_P(EditorKeysTest, LeavesTextResultAndSounds) {
  // The two cursor styles speak at different moments, so the style is fixed here and not left to
  // the settings.
  SetLegacyCursor(false);
  const TEditCase& c = GetParam();
  std::string text = c.initial;
  // Must come before EditField, which waits for keys: the timer set here hands them over while it
  // waits.
  Type(c.keys);
  const unsigned char result = speech::EditField(text, 1, 12, c.max_length, 40);
  // Keys left over mean that editing ended earlier than the row expects.
  EXPECT_TRUE(AllTyped());
  EXPECT_EQ(text, c.text);
  // Compared as int so that a failure prints the key's number instead of a control character.
  EXPECT_EQ(int(result), int(c.result));
  Heard heard = Sounds();
  if (c.heard == kNothing) {
    EXPECT_TRUE(heard.empty()) << testing::PrintToString(heard);
  } else if (!c.heard.empty()) {
    EXPECT_EQ(heard, c.heard);
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, EditorKeysTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           // Test names may hold only letters, digits and underscores: "Ctrl+D
                           // blanks" becomes "Ctrl_D_blanks". The cast is needed because isalnum
                           // is undefined for negative char values.
                           std::replace_if(name.begin(), name.end(),
                                           [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                           return name;
                         });

// With the old cursor, Right speaks the character under the cursor and then moves, Left at the
// first character warns, Home and End are silent and Delete announces what it removed.
TEST_F(EditorTest, LegacyCursorSpeaksBeforeMoving) {
  SetLegacyCursor(true);
  std::string text = "abc";
  // Right speaks a and moves to b, and x goes in before it: "axbc". Home is silent, Left warns at
  // the first character, End and Home are silent, and Delete removes the a and names it, leaving
  // "xbc".
  Type({Ext(kRight), Code('x'), Ext(kHome), Ext(kLeft), Ext(kEnd), Ext(kHome), Ext(kDelete), Code(13)});
  speech::EditField(text, 1, 12, 20, 40);
  EXPECT_EQ(text, "xbc");
  EXPECT_EQ(Sounds(), (Heard{C('a'), C('x'), "warning", "_DEL", C('a')}));
}

TEST_F(EditorTest, ShiftSelectionIsDeletedWithShiftDelete) {
  SetLegacyCursor(false);
  std::string text = "abcdef";
  // Right puts the cursor on b, and three Shift+Right select b, c and d.
  Type({Ext(kRight), Shifted(console::vk::Right), Shifted(console::vk::Right),
        Shifted(console::vk::Right), Shifted(console::vk::Delete), Code(13)});
  speech::EditField(text, 1, 12, 20, 40);
  EXPECT_EQ(text, "aef");
  const Heard heard = Sounds();
  // Compares the last four notes alone; the sounds made while selecting are not part of this test.
  EXPECT_EQ(std::vector(heard.end() - 4, heard.end()), (Heard{"_DEL", C('b'), C('c'), C('d')}));
}

// Only the clipboard's first line is pasted, at the cursor; the field keeps its length.
TEST_F(EditorTest, PasteInsertsTheFirstLine) {
  SetLegacyCursor(false);
  console::CopyToClipboard("abc\r\ndef");
  std::string text = "12345";
  // The two Rights put the cursor before the 3 and also keep the text, which a paste as the first
  // key would replace. 22 is Ctrl+V.
  Type({Ext(kRight), Ext(kRight), Code(22), Code(13)});
  speech::EditField(text, 1, 12, 20, 40);
  EXPECT_EQ(text, "12abc345");

  std::string full = "12345";
  Type({Ext(kRight), Ext(kRight), Code(22), Code(13)});
  // With room for 6, the full result "12abc345" loses its last two characters: the pasted text
  // goes in whole and the old tail gives way.
  speech::EditField(full, 1, 12, 6, 40);
  EXPECT_EQ(full, "12abc3");
}

// Pasting as the first key replaces the offered text, with two clicks.
TEST_F(EditorTest, PasteAsFirstKeyReplacesTheText) {
  console::CopyToClipboard("novo");
  std::string text = "velho";
  // No movement comes first, so the paste counts as the first key and acts like a typed character
  // would.
  Type({Ext(kShiftInsert), Code(13)});
  speech::EditField(text, 1, 12, 20, 40);
  EXPECT_EQ(text, "novo");
  EXPECT_EQ(Sounds(), (Heard{"click", "click"}));
}

TEST_F(EditorTest, CopyPutsTheWholeFieldOrTheSelection) {
  SetLegacyCursor(false);
  char buffer[64];
  // A whole field is copied with a line break after it, so even an empty one puts "\r\n" on the
  // clipboard.
  std::string blank;
  Type({Ext(kCtrlInsert), Code(13)});
  speech::EditField(blank, 1, 12, 20, 40);
  console::PasteFromClipboard(buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer), "\r\n");

  std::string text = "abcdef";
  // Right moves to b and two Shift+Right select "bc". A selection is copied without the line break
  // that follows a whole field.
  Type({Ext(kRight), Shifted(console::vk::Right), Shifted(console::vk::Right), Code(3), Code(13)});
  speech::EditField(text, 1, 12, 20, 40);
  console::PasteFromClipboard(buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer), "bc");

  std::string whole = "um dois";
  // Ctrl+C as the first key with nothing selected takes the whole field, as Ctrl+Insert does.
  Type({Code(3), Code(13)});
  speech::EditField(whole, 1, 12, 20, 40);
  console::PasteFromClipboard(buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer), "um dois\r\n");
}

// F1 reads the field item by item: words with a vowel are spoken, numbers as numbers, words of
// consonants and other characters are spelled, and past the last item the warning tone sounds.
TEST_F(EditorTest, F1ReadsTheFieldItemByItem) {
  SetLegacyCursor(false);
  std::string text = "  casa 123 brr.";
  // Five presses for four items: casa, 123, brr and the full stop, then one past the end for the
  // warning.
  Type({Ext(kF1), Ext(kF1), Ext(kF1), Ext(kF1), Ext(kF1), Code(13)});
  speech::EditField(text, 1, 12, 40, 40);
  // The synthesizer's units and pauses are left out: only what each F1 chose to do counts.
  Heard heard;
  for (const std::string& item : Sounds()) {
    // The check for "synth" is needed as well: a short note such as "_98" has nothing from
    // position 6 on, so the blank test alone would drop it.
    const bool blank = item.find_first_not_of(' ', 6) == std::string::npos && item.rfind("synth", 0) == 0;
    const bool detail = item.rfind("unit ", 0) == 0 || item.rfind("pause ", 0) == 0 || blank;
    if (!detail) heard.push_back(item);
  }
  EXPECT_EQ(heard, (Heard{"synth casa ", "number 123", C('b'), C('r'), C('r'), C('.'), "warning"}));
}

TEST_F(EditorTest, AltRightPlaysThePhoneticNameOfALetter) {
  SetLegacyCursor(true);
  std::string text = "Ab";
  Type({WithAlt(console::vk::Right), Code(13)});
  speech::EditField(text, 1, 12, 20, 40);
  // 65 is the code of A, the letter under the cursor when editing starts.
  EXPECT_EQ(Sounds(), (Heard{"_FON65"}));
}

TEST_F(EditorTest, ReadLineSpokenEscBlanksWhatWasTyped) {
  console::MoveCursor(5, 12);
  std::string text;
  Type(Typed("abc") + std::vector{Code(27)});
  speech::ReadLineSpoken(text);
  EXPECT_EQ(text, "");
  // Index 4 is column 5, where the field began: Esc must wipe the typed letters from the screen as
  // well as from the string.
  EXPECT_EQ(console::ScreenRowText(12).substr(4, 3), "   ");
  EXPECT_EQ(console::CursorRow(), 13);
  EXPECT_EQ(console::CursorColumn(), 1);
}

TEST_F(EditorTest, ReadLineSpokenEnterReturnsTheLine) {
  console::MoveCursor(5, 12);
  std::string text;
  Type(Typed("abc") + std::vector{Code(13)});
  speech::ReadLineSpoken(text);
  EXPECT_EQ(text, "abc");
  EXPECT_EQ(console::ScreenRowText(12).substr(4, 3), "abc");
  // Enter moves to the next row just as Esc does, but leaves the line on the screen.
  EXPECT_EQ(console::CursorRow(), 13);
}

// A field on the last row never writes into the bottom-right cell.
TEST_F(EditorTest, FieldOnTheLastRowStopsBeforeTheLastCell) {
  // Eighty characters from column 1 would reach column 80 of row 25, the corner cell. Writing
  // there makes many terminals scroll, so 79 must show and the last stay unwritten.
  std::string text(80, 'x');
  Type({Code(13)});
  speech::EditField(text, 1, 25, 80, 80);
  EXPECT_EQ(console::ScreenRowText(25).substr(0, 79), std::string(79, 'x'));
  EXPECT_NE(console::ScreenCharAt(80, 25), 'x');
}

}  // namespace
}  // namespace editor_test
