/*
 * Checks a text screen of 80 columns and 25 rows by writing bytes, moving the cursor and setting
 * colours, then reading back cells, attributes and cursor position. Columns and rows count from 1;
 * an attribute byte holds the background in its high four bits and the foreground in the low four.
 * The console is reached through free functions that share one state, so within a test each step
 * builds on the steps before it. Line input, the clipboard and the clock are checked through the
 * same kind of calls.
 */
#include <string>

#include "console/back_end.h"
#include "console/clipboard.h"
#include "console/clock.h"
#include "console/console.h"
#include "console/console_input.h"
#include "console_support.h"

using namespace console;

namespace {

// Cuts the row to the length of the expected text. A blank at the end of an expected text thus
// also proves that the cell after the written characters is empty.
std::string RowStart(int row, size_t length) { return ScreenRowText(row).substr(0, length); }

struct WriteCase {
  const char* name;
  // A std::string rather than a C string, because one case contains a zero byte and gives its
  // length explicitly.
  std::string bytes;
  int column, row;            // cursor afterwards
  int check_row;              // a row whose start is checked
  std::string row_start;
};

class ScreenBuffer : public HeadlessConsole {};

TEST_F(ScreenBuffer, WritingFollowsTheCursorRules) {
  // Eighty characters leave the cursor at column 81 of the same row: the wrap is put off until
  // another character arrives, so a full row alone does not move on or scroll.
  const WriteCase cases[] = {
      {"80 characters stay on their row", std::string(80, 'a'), 81, 1, 2, " "},
      {"81st character wraps", std::string(80, 'a') + "b", 2, 2, 2, "b "},
      {"carriage return rewrites the row", "hello\rJ", 2, 1, 1, "Jello"},
      {"backspace at column 1 does nothing", "\b", 1, 1, 1, "  "},
      {"backspace blanks the cell to the left", "ab\b", 2, 1, 1, "a "},
      {"tab and control bytes are ignored", std::string("a\tb\x01\x1b\x0c\x7", 7) + "c", 4, 1, 1, "abc "},
      {"line feed goes to column 1 of the next row", "ab\ncd", 3, 2, 2, "cd "},
      {"Windows-1252 bytes are stored as they are", "\xe9\x80", 3, 1, 1, "\xe9\x80"},
      {"a zero byte is ignored", std::string("a\0b", 3), 3, 1, 1, "ab"},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Blanks the rows and puts the cursor back at 1,1, so that no case depends on the one before.
    ClearScreen();
    ConsoleWrite(c.bytes);
    EXPECT_EQ(CursorColumn(), c.column);
    EXPECT_EQ(CursorRow(), c.row);
    EXPECT_EQ(RowStart(c.check_row, c.row_start.size()), c.row_start);
  }
}

TEST_F(ScreenBuffer, LineFeedOnLastRowScrollsInCurrentAttribute) {
  ConsoleWrite("top\nsecond");
  MoveCursor(1, 25);
  ConsoleWrite("last");
  // Set only after "last" is written, so that 0x1F can come only from the line feed and what
  // follows it.
  SetBackground(1);
  ConsoleWrite("\nnew");
  EXPECT_EQ(RowStart(1, 7), "second ");
  EXPECT_EQ(RowStart(24, 5), "last ");
  EXPECT_EQ(RowStart(25, 4), "new ");
  EXPECT_EQ(CursorRow(), 25);
  EXPECT_EQ(CursorColumn(), 4);
  // Column 80 lies beyond "new", so this cell was filled by the scroll itself; the row that moved
  // up keeps its old 0x0F.
  EXPECT_EQ(ScreenAttrAt(80, 25), 0x1F);
  EXPECT_EQ(ScreenAttrAt(80, 24), 0x0F);
}

TEST_F(ScreenBuffer, WrapOnLastRowScrolls) {
  MoveCursor(1, 25);
  // 80 characters fill row 25; the 81st scrolls them to row 24 and lands in column 1 of the fresh
  // row.
  ConsoleWrite(std::string(81, 'x'));
  EXPECT_EQ(RowStart(24, 1), "x");
  EXPECT_EQ(RowStart(25, 2), "x ");
  EXPECT_EQ(CursorColumn(), 2);
}

TEST_F(ScreenBuffer, MoveCursorClampsToTheScreen) {
  // Column and row are limited separately: {-5, 10} becomes 1,10. Column 81, which writing can
  // reach, can't be set here.
  const struct { int column, row, want_column, want_row; } cases[] = {
      {0, 0, 1, 1}, {200, 99, 80, 25}, {-5, 10, 1, 10}, {40, 12, 40, 12}, {81, 26, 80, 25}};
  for (const auto& c : cases) {
    MoveCursor(c.column, c.row);
    EXPECT_EQ(CursorColumn(), c.want_column) << c.column << "," << c.row;
    EXPECT_EQ(CursorRow(), c.want_row) << c.column << "," << c.row;
  }
}

TEST_F(ScreenBuffer, ClearScreenAndClearToLineEnd) {
  ConsoleWrite("abcdef\nsecond");
  MoveCursor(3, 1);
  // A new background before clearing tells cleared cells (0x2F, from column 3 on) from untouched
  // ones (0x0F).
  SetBackground(2);
  ClearToLineEnd();
  EXPECT_EQ(RowStart(1, 4), "ab  ");
  EXPECT_EQ(ScreenAttrAt(2, 1), 0x0F);
  EXPECT_EQ(ScreenAttrAt(3, 1), 0x2F);
  EXPECT_EQ(ScreenAttrAt(80, 1), 0x2F);
  EXPECT_EQ(CursorColumn(), 3);

  ClearScreen();
  EXPECT_EQ(ScreenRowText(2), std::string(80, ' '));
  EXPECT_EQ(ScreenAttrAt(40, 13), 0x2F);
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(CursorRow(), 1);
}

TEST_F(ScreenBuffer, ColoursChangeTheAttributeUnlessFixed) {
  SetBackground(1);
  EXPECT_EQ(TextAttribute(), 0x1F);
  // The high digit of 0x1E is dropped; the 1 in the result is the background set before.
  SetForeground(0x1E);  // only the low nibble counts
  EXPECT_EQ(TextAttribute(), 0x1E);
  // 0x1C shifted up by four bits is 0x1C0; cut to 8 bits it leaves 0xC0, and the foreground 0xE
  // makes it 0xCE.
  SetBackground(0x1C);  // kept to 8 bits
  EXPECT_EQ(TextAttribute(), 0xCE);
  ConsoleWrite("x");
  EXPECT_EQ(ScreenAttrAt(1, 1), 0xCE);

  TDisplaySettings fixed;
  fixed.ColorsFixed = true;
  SelectConsoleBackEnd(TConsoleBackEnd::kHeadless);
  OverrideDisplaySettings(fixed);
  SetBackground(1);
  SetForeground(4);
  EXPECT_EQ(TextAttribute(), 0x0F);
  EXPECT_TRUE(ColorsFixed());
}

TEST_F(ScreenBuffer, PaletteGoesThroughTheColourMap) {
  EXPECT_EQ(PaletteColor(0), 0x000000u);
  EXPECT_EQ(PaletteColor(5), 0x8E008Eu);
  EXPECT_EQ(PaletteColor(6), 0x442222u);
  EXPECT_EQ(PaletteColor(8), 0x282828u);
  EXPECT_EQ(PaletteColor(15), 0xFFFFFFu);

  TDisplaySettings mapped;
  mapped.ColorMap[1] = 4;   // blue shows red
  mapped.ColorMap[2] = 20;  // beyond the palette: black
  SelectConsoleBackEnd(TConsoleBackEnd::kHeadless);
  OverrideDisplaySettings(mapped);
  InitConsole();
  // Entry 1 now shows the colour of entry 4; entry 3, not mapped here, keeps its own.
  EXPECT_EQ(PaletteColor(1), 0xFF0000u);
  EXPECT_EQ(PaletteColor(2), 0x000000u);
  EXPECT_EQ(PaletteColor(3), 0x00FFFFu);
}

TEST_F(ScreenBuffer, ReadLineEditsAndEndsWithCrLf) {
  // The literal is split so that the "c" is not read as a further hex digit. 0x7F deletes the "b",
  // and the UTF-8 pair C3 A9 is stored as the single byte E9.
  InjectKeyBytes("ab\x7f" "c\xc3\xa9\r");
  char buffer[16];
  int count = ConsoleReadLine(buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer, count), "ac\xe9\r\n");
  EXPECT_EQ(RowStart(1, 4), "ac\xe9 ");
  EXPECT_EQ(CursorRow(), 2);

  // Bytes beyond capacity - 2 are dropped.
  InjectKeyBytes("abcdef\r");
  // Two of the five bytes are kept for CR LF, which leaves three for text.
  count = ConsoleReadLine(buffer, 5);
  EXPECT_EQ(std::string(buffer, count), "abc\r\n");

  // When no key can come any more, the line ends as if Enter had been typed.
  InjectKeyBytes("xy");
  count = ConsoleReadLine(buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer, count), "xy\r\n");
}

TEST_F(ScreenBuffer, ClipboardKeepsTextAndPasteCuts) {
  CopyToClipboard("abcdefgh");
  char buffer[16] = "unchanged";
  // With a capacity of 0 not even the terminating zero may be written. With 5, four characters and
  // the zero fit.
  PasteFromClipboard(buffer, 0);
  EXPECT_STREQ(buffer, "unchanged");
  PasteFromClipboard(buffer, 5);
  EXPECT_STREQ(buffer, "abcd");
  PasteFromClipboard(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "abcdefgh");
}

TEST_F(ScreenBuffer, ClockGivesPlausibleValues) {
  TClockDate date = ReadClockDate();
  TClockTime time = ReadClockTime();
  EXPECT_GE(date.Year, 2024);
  EXPECT_TRUE(date.Month >= 1 && date.Month <= 12);
  EXPECT_TRUE(date.Day >= 1 && date.Day <= 31);
  EXPECT_LE(date.DayOfWeek, 6);
  EXPECT_LE(time.Hour, 23);
  EXPECT_LE(time.Hundredths, 99);
}

}  // namespace
