#pragma once
// The 80 x 25 console window: opening it where a run starts, writing to its screen
// (console/screen.h), cursor, colours, painting, the overlay rows of the magnifier, reading a
// line, and the way out of the program (console/program_end.h). The screen is shown by one of
// the back ends of console/back_end.h.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/back_end.h"
#include "console/program_end.h"
#include "console/screen.h"

namespace console {

// Opens the console on the back end chosen (the screen's state, its output, input, the Braille
// line); the screen functions below open it too when nothing did.
void InitConsole();
// Chooses the back end for the next InitConsole. Closes an open console first (without
// ending the program) and clears the screen state and the key queue: tests call it to start
// from a fresh console.
void SelectConsoleBackEnd(TConsoleBackEnd back_end);

// ---- screen buffer -------------------------------------------------------------------------

void ConsoleWrite(const char* bytes, std::uint16_t count);
void ConsoleWrite(std::string_view bytes);  // count taken from the view (in pieces of 65535)
void ConsoleWriteChar(unsigned char byte);
void MoveCursor(int column, int row);
void ClearScreen();
void ClearToLineEnd();
void SetForeground(int colour);
void SetBackground(int colour);

// Reads a line with GetKey until Enter; stores the bytes, then 13 and 10. Returns the count.
int ConsoleReadLine(char* buffer, int capacity);

// ---- window --------------------------------------------------------------------------------

// Bell (MessageBeep).
void MessageBeep();
// Window title (OSC 2 on a terminal).
void SetConsoleTitle(const std::string& title);
// Whole screen drawn again from the buffer; also removes the magnifier band.
void RepaintConsole();

// Draws cells from column 1 of a screen row; what lies outside the terminal is not drawn.
void DrawOverlayRow(int row, const std::vector<TOverlayCell>& cells);

// ---- end -----------------------------------------------------------------------------------

// A line (Windows-1252) that stays visible on the terminal after the program has left its own
// screen at the end, for the run's last words ("saved in ...").
void KeepOnScreenAfterEnd(const std::string& line);

}  // namespace console
