#pragma once
// The magnifier band: the line being edited drawn enlarged across the top of the screen, as the
// low-vision settings ask. The band is drawn over the shown screen only, never into the screen
// buffer; the next repaint of those rows removes it.
#include <string>

namespace console {

// Reads the low-vision settings (section "BAIXAVISAO": the zoom and the band's colours) when
// speech starts, and starts the magnifier when they ask for it.
void ReadLowVisionSettings();

// zoom 0 turns the magnifier off; otherwise 1 .. 10.
void StartMagnifier(int row, int zoom);
void SetMagnifierColors(int text_colour, int back_colour, int cursor_colour);
// Draws text with the cursor before the character at index (1-based).
void ShowMagnifierLine(const std::string& text, int index);
int MagnifierZoom();

// What one ShowMagnifierLine call draws: the characters before the cursor, the cursor
// character (empty or one byte) and the rest, each shown zoom times as large.
struct TMagnifierBand {
  std::string Before, Cursor, After;
  int First = 1;  // MagnifierFirst after the call
};
// The band for text and index given the current first position; does not draw.
TMagnifierBand LayOutMagnifierBand(const std::string& text, int index, int first, int zoom);

}  // namespace console
