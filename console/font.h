#pragma once
// A small bitmap font of our own for the magnifier band: 5 x 7 glyphs in a 6 x 8 cell (one
// column and one row of spacing), Windows-1252 characters.

namespace console {

inline constexpr int FontCellWidth = 6;
inline constexpr int FontCellHeight = 8;

// Whether pixel (x, y) of the character's cell is set; x 0 .. 5, y 0 .. 7 from the top left.
// Accented letters are their base letter with the accent drawn in the top row (lower case) or
// without it (capitals, which fill the top row); characters without a glyph show a box.
bool GlyphPixel(unsigned char character, int x, int y);

}  // namespace console
