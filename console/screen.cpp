/*
 * Holds the one screen state and answers reads of it. Cell, cursor and row queries speak in
 * 1-based positions while the stored cursor, window and cell arrays are 0-based, so the conversion
 * happens here.
 */
#include "console/screen.h"

namespace console {

namespace {

TScreen g_screen;

constexpr std::uint32_t kPalette[16] = {
    0x000000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0x8E008E, 0x442222, 0xC0C0C0,
    0x282828, 0x8080FF, 0x80FF80, 0x80FFFF, 0xFF8080, 0xFF80FF, 0xFFFF00, 0xFFFFFF,
};

// Takes 0-based positions within 80 x 25, stored row by row: column 79 of row 24 gives 24 * 80 +
// 79 = 1999, the last cell.
int CellIndex(int column, int row) { return row * ScreenColumns + column; }

}  // namespace

TScreen& Screen() { return g_screen; }

int CursorColumn() { return g_screen.CursorX + 1; }
int CursorRow() { return g_screen.CursorY + 1; }
bool ColorsFixed() { return g_screen.Settings.ColorsFixed; }
std::uint8_t TextAttribute() { return g_screen.Attribute; }
void SetTextAttribute(std::uint8_t attribute) { g_screen.Attribute = attribute; }
unsigned char ScreenCharAt(int column, int row) { return g_screen.Chars[CellIndex(column - 1, row - 1)]; }
std::uint8_t ScreenAttrAt(int column, int row) { return g_screen.Attrs[CellIndex(column - 1, row - 1)]; }

std::string ScreenRowText(int row) {
  std::string text;
  for (int column = 1; column <= ScreenColumns; ++column) text += static_cast<char>(ScreenCharAt(column, row));
  return text;
}

const TTextWindow& TextWindow() { return g_screen.Window; }
const TDisplaySettings& DisplaySettings() { return g_screen.Settings; }

std::uint32_t PaletteColor(int colour) {
  // Only the low four bits select the map entry; a mapped value of 16 or more shows as black.
  int index = g_screen.Settings.ColorMap[colour & 0x0F];
  return index < 16 ? kPalette[index] : 0;
}

bool WaitingForKey() { return g_screen.WaitingForKey; }
const std::vector<std::vector<TOverlayCell>>& ShownOverlay() { return g_screen.Overlay; }

}  // namespace console
