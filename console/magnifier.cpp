/*
 * Draws an enlarged copy of one line of text as a band of screen rows, scrolled sideways to keep
 * the character before a given index in view. Zoom, top row and colours sit in file-level
 * variables, set from the settings or by a caller; at zoom 0 ShowMagnifierLine draws nothing. Each
 * ShowMagnifierLine call lays out the text from the left edge the previous call stored, stores the
 * new edge and paints the pieces through DrawBand.
 */
#include "console/magnifier.h"

#include <algorithm>

#include "console/console.h"
#include "console/display.h"
#include "console/font.h"
#include "console/settings.h"
#include "platform/cp1252.h"
#include "platform/strings.h"

namespace console {

namespace {

int g_magnifier_zoom = 0;
int g_magnifier_row = 1;
// 1-based text position at the band's left edge, kept between draws so that the text scrolls only
// when the index leaves the window.
int g_magnifier_first = 1;
int g_magnifier_text_colour = 14;
int g_magnifier_back_colour = 6;
int g_magnifier_cursor_colour = 3;

// Block characters for a cell of 2 x 2 pixels, index = upper-left 1, upper-right 2,
// lower-left 4, lower-right 8.
constexpr const char* kQuadrants[16] = {
    " ", "\u2598", "\u259D", "\u2580", "\u2596", "\u258C", "\u259E", "\u259B",
    "\u2597", "\u259A", "\u2590", "\u259C", "\u2584", "\u2599", "\u259F", "\u2588",
};

// Whether pixel (x, y) of a glyph drawn 2 * zoom pixels wide and high is set.
bool ZoomedPixel(unsigned char character, int x, int y, int zoom) {
  // Multiplying before dividing keeps the scaling in whole numbers; x and y below 2 * zoom stay
  // inside the font cell.
  return GlyphPixel(character, x * FontCellWidth / (2 * zoom), y * FontCellHeight / (2 * zoom));
}

struct TColouredChar {
  unsigned char character;
  std::uint32_t colour;
};

// Each character becomes zoom x zoom cells; cell (column, band row) of a character takes the
// four pixels it covers.
void DrawBand(const std::vector<TColouredChar>& characters) {
  std::uint32_t background = PaletteColor(g_magnifier_back_colour);
  for (int band_row = 0; band_row < g_magnifier_zoom; ++band_row) {
    std::vector<TOverlayCell> cells;
    for (const TColouredChar& item : characters) {
      // The size test cuts the row at the screen edge, even inside a character, so callers may
      // pass more characters than fit.
      for (int column = 0; column < g_magnifier_zoom && static_cast<int>(cells.size()) < ScreenColumns; ++column) {
        TOverlayCell cell;
        cell.Foreground = item.colour;
        cell.Background = background;
        // One cell can hold the whole character here, so the letter itself is written instead of
        // block pixels.
        if (g_magnifier_zoom == 1) {
          platform::AppendCp1252AsUtf8(cell.Glyph, item.character, '?');
        } else {
          int quadrant = 0;
          // Bit 0 of the counter picks the right pixel, bit 1 the lower one. With both upper
          // pixels set, quadrant is 1 + 2 = 3, the upper half block.
          for (int bit = 0; bit < 4; ++bit)
            if (ZoomedPixel(item.character, column * 2 + (bit & 1), band_row * 2 + (bit >> 1), g_magnifier_zoom))
              quadrant |= 1 << bit;
          cell.Glyph = kQuadrants[quadrant];
        }
        cells.push_back(std::move(cell));
      }
    }
    DrawOverlayRow(g_magnifier_row + band_row, cells);
  }
}

// A colour number 0 .. 15 from a low-vision setting, else the fallback.
int LowVisionColour(std::string_view key, int fallback) {
  std::optional<long> value = SettingNumber(ReadSuiteSetting("BAIXAVISAO", key));
  return value && *value >= 0 && *value <= 15 ? static_cast<int>(*value) : fallback;
}

}  // namespace

void ReadLowVisionSettings() {
  std::string zoom_text = ReadSuiteSetting("BAIXAVISAO", "AMPLIACAO");
  int zoom = 0;
  if (!platform::Trim(zoom_text, platform::kWhiteSpace).empty()) {
    std::optional<long> value = SettingNumber(zoom_text);
    // Text that is no number or lies outside 0 to 10 gives zoom 3: "12" becomes 3, while "0"
    // leaves the magnifier unstarted.
    zoom = value && *value >= 0 && *value <= 10 ? static_cast<int>(*value) : 3;
  }
  SetMagnifierColors(LowVisionColour("CORLETRA", 14), LowVisionColour("CORFUNDO", 6),
                     LowVisionColour("CORCURSOR", 3));
  if (zoom != 0) {
    InitConsole();
    StartMagnifier(1, zoom);
  }
}

void StartMagnifier(int row, int zoom) {
  // Only the zoom is cleared; row and colours keep their values.
  if (zoom <= 0) {
    g_magnifier_zoom = 0;
    return;
  }
  g_magnifier_row = row;
  g_magnifier_zoom = std::min(zoom, 10);
  g_magnifier_first = 1;
}

void SetMagnifierColors(int text_colour, int back_colour, int cursor_colour) {
  g_magnifier_text_colour = text_colour;
  g_magnifier_back_colour = back_colour;
  g_magnifier_cursor_colour = cursor_colour;
}

int MagnifierZoom() { return g_magnifier_zoom; }

// Both index and first are 1-based, and zoom must be above 0 because it divides. The cursor
// character is the one at index - 1.
TMagnifierBand LayOutMagnifierBand(const std::string& text, int index, int first, int zoom) {
  if (index < 1) index = 1;
  if (index - 1 < first) first = std::max(index - 1, 1);
  int width = ScreenColumns / zoom;
  // With width 20, first 1 and index 25, first becomes 5 and k 21, so the cursor is character 24,
  // in the last place of the window.
  if (index > first + width) first = index - width;
  std::string visible = static_cast<size_t>(first - 1) < text.size() ? text.substr(first - 1, width) : "";
  int k = index - first + 1;
  TMagnifierBand band;
  band.First = first;
  if (k > 2) band.Before = visible.substr(0, std::min<size_t>(k - 2, visible.size()));
  if (k > 1 && static_cast<size_t>(k - 2) < visible.size()) band.Cursor = visible.substr(k - 2, 1);
  std::string padded = visible;
  // The blanks overwrite what a longer line left in the band.
  padded.resize(std::max<size_t>(padded.size(), ScreenColumns), ' ');
  // At zoom 1, k - 1 can equal the padded length; After then stays empty.
  if (static_cast<size_t>(k - 1) < padded.size()) band.After = padded.substr(k - 1, width);
  return band;
}

void ShowMagnifierLine(const std::string& text, int index) {
  if (g_magnifier_zoom == 0) return;
  TMagnifierBand band = LayOutMagnifierBand(text, index, g_magnifier_first, g_magnifier_zoom);
  g_magnifier_first = band.First;
  std::uint32_t text_colour = PaletteColor(g_magnifier_text_colour);
  std::vector<TColouredChar> characters;
  for (char c : band.Before) characters.push_back({static_cast<unsigned char>(c), text_colour});
  for (char c : band.Cursor) characters.push_back({static_cast<unsigned char>(c), PaletteColor(g_magnifier_cursor_colour)});
  for (char c : band.After) characters.push_back({static_cast<unsigned char>(c), text_colour});
  DrawBand(characters);
}

}  // namespace console
