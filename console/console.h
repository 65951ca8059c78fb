#pragma once
// The 80 x 25 console: screen buffer of Windows-1252 characters and attribute bytes, cursor,
// colours, message pumping, clipboard and clock. The screen is shown by one of three back
// ends: a real terminal, a plain stream (stdin or stdout is not a terminal) or headless
// (tests: the screen lives in memory and keys are injected).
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
// Reads a line with GetKey until Enter; stores the bytes, then 13 and 10. Returns the count.
int ConsoleReadLine(char* buffer, int capacity);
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
const TTextWindow& TextWindow();
// The display settings the console was created with (defaults before InitConsole).
const TDisplaySettings& DisplaySettings();
// RGB of a colour number through ColorMap and the palette, as 0xRRGGBB.
std::uint32_t PaletteColor(int colour);

// ---- messages, waits, end ------------------------------------------------------------------

// Sleeps milliseconds while still handling events, then pumps.
void Pause(std::uint16_t milliseconds);
// Handles everything that is ready without waiting.
void PumpMessages();
void PumpConsoleMessages();
// Waits until at least one event was handled (the blocking wait of GetKey and others);
// timeout_ms < 0 waits without limit. Returns false on timeout.
bool WaitMessage(int timeout_ms = -1);
// Restores the terminal and ends the program. Never returns.
[[noreturn]] void CloseConsole(int exit_status = 0);
// Called on the way out (CloseConsole, exit, signals); used by parts that must release
// something at the end of the program. Handlers run in reverse order of registration.
void AddCloseHandler(std::function<void()> handler);

// Bell (MessageBeep).
void MessageBeep();
// Window title (OSC 2 on a terminal).
void SetConsoleTitle(const std::string& title);
// Whole screen drawn again from the buffer; also removes the magnifier band.
void RepaintConsole();

// ---- clipboard and clock -------------------------------------------------------------------

void CopyToClipboard(const std::string& text);
// Copies at most size bytes including the terminating zero into buffer.
void PasteFromClipboard(char* buffer, int size);

struct TClockDate {
  std::uint16_t Year, Month, Day, DayOfWeek;  // DayOfWeek 0 = Sunday
};
struct TClockTime {
  std::uint16_t Hour, Minute, Second, Hundredths;
};
TClockDate ReadClockDate();
TClockTime ReadClockTime();

// ---- wave output hook ----------------------------------------------------------------------

// The wave output installs its completion handler here; SignalWaveDone (from the audio side,
// any thread) hands a finished-block notice to the loop, where the hook runs.
void SetWaveDoneHook(std::function<void()> hook);
void SignalWaveDone();

// ---- used by the keyboard and the magnifier -------------------------------------------------

// GetKey's wait: shows the caret while it lasts.
void BeginKeyWait();
void EndKeyWait();
// Waits for input that may give a key; false when none can ever come (end of input).
bool WaitForKeyInput();
// What GetKey returns when no key can come: Esc. After many of those in a row without any
// other input the program ends (a script's input ran out).
unsigned char KeyInputExhausted();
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

// ---- back ends -----------------------------------------------------------------------------

enum class ConsoleBackEnd {
  kAutomatic,    // terminal when stdin and stdout are terminals, else plain stream
  kTerminal,
  kPlainStream,
  kHeadless,
};
// Chooses the back end for the next InitConsole. Closes an open console first (without
// ending the program) and clears the screen state and the key queue: tests call it to start
// from a fresh console.
void SelectConsoleBackEnd(ConsoleBackEnd back_end);
ConsoleBackEnd ActiveBackEnd();
// Feeds bytes as if they had been typed on the terminal (headless and tests): they go
// through the same decoding as terminal input.
void InjectKeyBytes(std::string_view bytes);
// Text of one screen row (1-based), trailing spaces kept.
std::string ScreenRowText(int row);
// Display settings to use instead of reading the settings file at the next InitConsole
// (tests).
void OverrideDisplaySettings(const TDisplaySettings& settings);

}  // namespace console
