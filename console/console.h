#pragma once
// The 80 x 25 console window: screen buffer of Windows-1252 characters and attribute bytes,
// cursor, colours, painting, the caret while a key is awaited, the overlay rows of the
// magnifier, and the way out of the program. The screen is shown by one of the back ends of
// console/back_end.h.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/display.h"

namespace console {

inline constexpr int ScreenColumns = 80;
inline constexpr int ScreenRows = 25;

struct TTextWindow {
  int Left, Top, Right, Bottom;  // 0-based cells, inclusive
};

// ---- screen buffer -------------------------------------------------------------------------

void InitConsole();
void ConsoleWrite(const char* bytes, std::uint16_t count);
void ConsoleWrite(std::string_view bytes);  // count taken from the view (in pieces of 65535)
void ConsoleWriteChar(unsigned char byte);
void MoveCursor(int column, int row);
int CursorColumn();
int CursorRow();
void ClearScreen();
void ClearToLineEnd();
void SetForeground(int colour);
void SetBackground(int colour);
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

// ---- window --------------------------------------------------------------------------------

// Bell (MessageBeep).
void MessageBeep();
// Window title (OSC 2 on a terminal).
void SetConsoleTitle(const std::string& title);
// Whole screen drawn again from the buffer; also removes the magnifier band.
void RepaintConsole();

// GetKey's wait: shows the caret while it lasts.
void BeginKeyWait();
void EndKeyWait();
// True while GetKey waits for a key.
bool WaitingForKey();

// One cell drawn over the shown screen without touching the buffer (the magnifier band).
struct TOverlayCell {
  std::string Glyph;  // UTF-8
  std::uint32_t Foreground = 0xFFFFFF, Background = 0;
};
// Draws cells from column 1 of a screen row; what lies outside the terminal is not drawn.
void DrawOverlayRow(int row, const std::vector<TOverlayCell>& cells);
// The overlay rows drawn since the last repaint (row -> cells), for tests.
const std::vector<std::vector<TOverlayCell>>& ShownOverlay();

// ---- end -----------------------------------------------------------------------------------

// A line (Windows-1252) that stays visible on the terminal after the program has left its own
// screen at the end, for the run's last words ("saved in ...").
void KeepOnScreenAfterEnd(const std::string& line);
// Restores the terminal and ends the program. Never returns.
[[noreturn]] void CloseConsole(int exit_status = 0);
// Called on the way out (CloseConsole, exit, signals); used by parts that must release
// something at the end of the program. Handlers run in reverse order of registration.
void AddCloseHandler(std::function<void()> handler);

}  // namespace console
