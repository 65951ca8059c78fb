/*
 * Checks how sections of the ini file become display settings, and how the magnifier band is laid
 * out and drawn over the screen. The settings tests write Audira.ini into the fixture's folder and
 * read it back through ReadDisplaySettings or ReadLowVisionSettings. The magnifier tests compare
 * the computed layout first, then the overlay cells that result from it. Tests that start the
 * magnifier end with StartMagnifier(1, 0), which switches it off.
 */
#include <fstream>
#include <string>

#include "console/display.h"
#include "console/magnifier.h"
#include "console_support.h"

using namespace console;

namespace {

class DisplaySettings : public HeadlessConsole {
 protected:
  void WriteSettings(const std::string& text) {
    // The temporary stream truncates the file and closes it at the end of the statement, so the
    // text is complete before the next read and nothing of an earlier case remains.
    std::ofstream(folder_ / "Audira.ini") << text;
  }
};

TEST_F(DisplaySettings, DefaultsWithoutAVideoSection) {
  // An unrelated section makes the file exist while [VIDEO] is still missing.
  WriteSettings("[OUTRA]\nX=1\n");
  TDisplaySettings s = ReadDisplaySettings();
  EXPECT_EQ(s.FontFace, "Lucida Console");
  for (int i = 0; i < 16; ++i) EXPECT_EQ(s.ColorMap[i], i);
  // Background in the high four bits, text colour in the low four: 15 on 0.
  EXPECT_EQ(s.DefaultAttribute, 0x0F);
  EXPECT_TRUE(s.LegacyCursor);
  EXPECT_TRUE(s.ShowMaximized);
  EXPECT_FALSE(s.ColorsFixed);
  EXPECT_FALSE(s.ScrollByCopy);
  EXPECT_EQ(s.BrailleKeyboardMode, 0);
  EXPECT_EQ(s.FontWidth, 13);
  EXPECT_EQ(s.FontHeight, 28);
}

TEST_F(DisplaySettings, ValuesOfTheVideoSection) {
  struct Case {
    const char* lines;
    void (*check)(const TDisplaySettings&);
  };
  // A key that is present but empty differs from one that is missing: an empty CORLETRA gives text
  // colour 7, a missing one 15. The attribute is background * 16 + text colour, so 14 on 1 gives
  // 0x1E. A word such as "azul" counts as 0.
  const Case cases[] = {
      {"CORLETRA=\n", [](const TDisplaySettings& s) { EXPECT_EQ(s.DefaultAttribute, 0x07); }},
      {"CORLETRA=14\nCORFUNDO=1\n", [](const TDisplaySettings& s) { EXPECT_EQ(s.DefaultAttribute, 0x1E); }},
      {"CORFUNDO=\nCORLETRA=azul\n", [](const TDisplaySettings& s) { EXPECT_EQ(s.DefaultAttribute, 0x00); }},
      {"TABCORES=0,4\n",
       [](const TDisplaySettings& s) {
         EXPECT_EQ(s.ColorMap[0], 0);
         EXPECT_EQ(s.ColorMap[1], 4);
         // Entries past the end of the list keep their own number.
         EXPECT_EQ(s.ColorMap[2], 2);
         EXPECT_EQ(s.ColorMap[15], 15);
       }},
      {"TABCORES=7, 6 ,x,9\n",
       [](const TDisplaySettings& s) {
         EXPECT_EQ(s.ColorMap[0], 7);
         // Blanks around a number do not matter.
         EXPECT_EQ(s.ColorMap[1], 6);
         EXPECT_EQ(s.ColorMap[2], 2);  // the list ended at the entry that is no number
         EXPECT_EQ(s.ColorMap[3], 3);
       }},
      {"CORESFIXAS=sim\nCURSORLEGADO=nao\nLENTO=S\n",
       [](const TDisplaySettings& s) {
         EXPECT_TRUE(s.ColorsFixed);
         EXPECT_FALSE(s.LegacyCursor);
         EXPECT_TRUE(s.ScrollByCopy);
       }},
      {"CANTOTELA=\nFONTE=Courier New\nLARGURALETRA=10\nALTURALETRA=x\n",
       [](const TDisplaySettings& s) {
         // Empty means off here, although a missing key leaves the setting on.
         EXPECT_FALSE(s.ShowMaximized);
         EXPECT_EQ(s.FontFace, "Courier New");
         EXPECT_EQ(s.FontWidth, 10);
         // Text that is no number gives 0, not the default height of 28.
         EXPECT_EQ(s.FontHeight, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    WriteSettings(std::string("[VIDEO]\n") + c.lines);
    c.check(ReadDisplaySettings());
  }
}

TEST_F(DisplaySettings, BrailleModeFromItsFirstCharacter) {
  // 0 to 3 select the mode of the same number and an empty value selects 0. 6 gives mode 2; it is
  // neither refused nor cut to 3.
  const struct { const char* value; int mode; } cases[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"3", 3}, {"", 0}, {"6", 2}};
  for (const auto& c : cases) {
    WriteSettings(std::string("[BRAILLE]\nMODO=") + c.value + "\n");
    EXPECT_EQ(ReadDisplaySettings().BrailleKeyboardMode, c.mode) << c.value;
  }
}

TEST_F(DisplaySettings, LowVisionZoomAndColours) {
  // Numbers above 10, negative ones and words fall back to 3, while an empty value counts as 0 and
  // 0 is accepted as it is.
  const struct { const char* value; int zoom; } cases[] = {
      {"4", 4}, {"11", 3}, {"abc", 3}, {"-1", 3}, {"10", 10}, {"", 0}, {"0", 0}};
  for (const auto& c : cases) {
    // Resets the zoom, so that a case cannot pass on the value left by the one before.
    StartMagnifier(1, 0);
    WriteSettings(std::string("[BAIXAVISAO]\nAMPLIACAO=") + c.value + "\nCORLETRA=20\nCORFUNDO=2\n");
    ReadLowVisionSettings();
    EXPECT_EQ(MagnifierZoom(), c.zoom) << c.value;
  }
  // Text colour 20 is out of range and takes 14; the background is 2; the cursor 3.
  StartMagnifier(1, 1);
  // The colours come from the last file read in the loop. Index 2 puts the cursor on the character
  // before it, the "a" in column 0, so "b" shows the plain text colour.
  ShowMagnifierLine("ab", 2);
  const auto& band = ShownOverlay();
  ASSERT_FALSE(band.empty());
  EXPECT_EQ(band[0][0].Foreground, PaletteColor(3));
  EXPECT_EQ(band[0][1].Foreground, PaletteColor(14));
  EXPECT_EQ(band[0][0].Background, PaletteColor(2));
  StartMagnifier(1, 0);
}

class Magnifier : public HeadlessConsole {
 protected:
  // The magnifier goes off first, while the console of this test is still set up.
  void TearDown() override {
    StartMagnifier(1, 0);
    HeadlessConsole::TearDown();
  }
};

TEST_F(Magnifier, BandLayout) {
  // The cursor character is the one before index, counted from 1: index 3 in "abc" marks "b", and
  // 0 or 1 marks none. At zoom 1 the three parts add up to 80. At zoom 4 the window shows 20
  // characters: index 25 marks "x", the 24th, so First moves to 24 - 19 = 5, "y" and "z" are cut
  // and After starts blank. Index 3 marks "b", left of First 5, so First moves back to 2.
  const struct {
    const char* text;
    int index, first, zoom;
    const char *before, *cursor;
    int after_length;
    const char* after_start;
    int new_first;
  } cases[] = {
      {"abc", 3, 1, 1, "a", "b", 78, "c ", 1},
      {"abc", 1, 1, 1, "", "", 80, "abc", 1},
      {"abc", 0, 1, 1, "", "", 80, "abc", 1},
      {"abc", 2, 1, 1, "", "a", 79, "bc", 1},
      {"abcdefghijklmnopqrstuvwxyz", 25, 1, 4, "efghijklmnopqrstuvw", "x", 20, "  ", 5},
      {"abcdefghijklmnopqrstuvwxyz", 3, 5, 4, "", "b", 20, "cdefg", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.index));
    TMagnifierBand band = LayOutMagnifierBand(c.text, c.index, c.first, c.zoom);
    EXPECT_EQ(band.Before, c.before);
    EXPECT_EQ(band.Cursor, c.cursor);
    EXPECT_EQ(band.After.size(), static_cast<size_t>(c.after_length));
    // Just the start is compared; the size check above covers the padding.
    EXPECT_EQ(band.After.substr(0, std::string(c.after_start).size()), c.after_start);
    EXPECT_EQ(band.First, c.new_first);
  }
}

TEST_F(Magnifier, BandIsDrawnOverTheScreenAndRepaintRemovesIt) {
  ConsoleWrite("linha do buffer");
  // Text colour, background and cursor colour, in that order, as the cells below show.
  SetMagnifierColors(14, 6, 3);
  ShowMagnifierLine("abc", 3);
  EXPECT_TRUE(ShownOverlay().empty());  // off until started

  StartMagnifier(1, 1);
  ShowMagnifierLine("abc", 3);
  ASSERT_EQ(ShownOverlay().size(), 1u);
  const auto& row = ShownOverlay()[0];
  // The band is padded to the full width, so its background covers the whole row.
  ASSERT_EQ(row.size(), 80u);
  EXPECT_EQ(row[0].Glyph, "a");
  EXPECT_EQ(row[0].Foreground, PaletteColor(14));
  EXPECT_EQ(row[1].Glyph, "b");
  EXPECT_EQ(row[1].Foreground, PaletteColor(3));
  EXPECT_EQ(row[2].Glyph, "c");
  EXPECT_EQ(row[3].Glyph, " ");
  EXPECT_EQ(row[2].Foreground, PaletteColor(14));
  EXPECT_EQ(row[79].Background, PaletteColor(6));
  // The overlay leaves the text buffer alone: row 1 still holds what was written.
  EXPECT_EQ(ScreenRowText(1).substr(0, 15), "linha do buffer");

  // Zoomed, each character is zoom cells wide and the band zoom rows high.
  StartMagnifier(1, 4);
  ShowMagnifierLine("I", 1);
  ASSERT_EQ(ShownOverlay().size(), 4u);
  EXPECT_EQ(ShownOverlay()[0].size(), 80u);
  // Looks for one non-blank cell in the four columns of the letter, so the test does not depend on
  // its exact shape.
  bool drawn = false;
  for (const auto& band_row : ShownOverlay())
    for (int column = 0; column < 4; ++column) drawn |= band_row[column].Glyph != " ";
  EXPECT_TRUE(drawn);

  // The magnifier is still on at this point; repainting removes the band all the same.
  RepaintConsole();
  EXPECT_TRUE(ShownOverlay().empty());
}

}  // namespace
