#pragma once
// The screen's state: the 80 x 25 cells of Windows-1252 characters and attribute bytes, the
// text window, the cursor, the attribute of new text, the display settings the console opened
// with, whether a key is awaited, and the overlay rows drawn over the shown screen. The
// console's operations (console/console.h) change it; the back ends, the Braille line and the
// magnifier read it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/display.h"

namespace console {

inline constexpr int ScreenColumns = 80;
inline constexpr int ScreenRows = 25;

struct TTextWindow {
  int Left, Top, Right, Bottom;  // 0-based cells, inclusive
};

// One cell drawn over the shown screen without touching the buffer (the magnifier band).
struct TOverlayCell {
  std::string Glyph;  // UTF-8
  std::uint32_t Foreground = 0xFFFFFF, Background = 0;
};

struct TScreen {
  std::array<unsigned char, ScreenColumns * ScreenRows> Chars{};
  std::array<std::uint8_t, ScreenColumns * ScreenRows> Attrs{};
  TTextWindow Window{0, 0, ScreenColumns - 1, ScreenRows - 1};
  int CursorX = 0, CursorY = 0;  // 0-based, in the text window
  std::uint8_t Attribute = 0x0F;
  TDisplaySettings Settings;
  bool WaitingForKey = false;
  std::vector<std::vector<TOverlayCell>> Overlay;  // drawn since the last repaint, by row
};
// The one screen, changed by the console's operations only.
TScreen& Screen();

int CursorColumn();
int CursorRow();
bool ColorsFixed();
std::uint8_t TextAttribute();
void SetTextAttribute(std::uint8_t attribute);
unsigned char ScreenCharAt(int column, int row);
std::uint8_t ScreenAttrAt(int column, int row);
// Text of one screen row (1-based), trailing spaces kept.
std::string ScreenRowText(int row);
const TTextWindow& TextWindow();
// The display settings the console was created with (defaults before InitConsole).
const TDisplaySettings& DisplaySettings();
// RGB of a colour number through ColorMap and the palette, as 0xRRGGBB.
std::uint32_t PaletteColor(int colour);
// True while GetKey waits for a key.
bool WaitingForKey();
// The overlay rows drawn since the last repaint (row -> cells), for tests.
const std::vector<std::vector<TOverlayCell>>& ShownOverlay();

}  // namespace console
