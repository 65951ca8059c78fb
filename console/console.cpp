// Opening and closing the console, its operations on the screen buffer, the window's title and
// overlay, and reading a line.
#include "console/console.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "console/braille_keyboard.h"
#include "console/braille_line.h"
#include "console/clipboard.h"
#include "console/console_input.h"
#include "console/keyboard.h"
#include "console/screen_output.h"
#include "platform/cp1252.h"

namespace console {

namespace {

TScreen& g_screen = Screen();
bool g_console_created = false;

constexpr int kTitleLimit = 79;

// Takes absolute 0-based positions; the cells lie row after row. The cursor is relative to the
// text window, so Window.Left and Window.Top must be added first.
int CellIndex(int column, int row) { return row * ScreenColumns + column; }
int WindowWidth() { return g_screen.Window.Right - g_screen.Window.Left + 1; }
int WindowHeight() { return g_screen.Window.Bottom - g_screen.Window.Top + 1; }

// Needs an open output, so callers run InitConsole first; code that may run without one tests
// ActiveScreenOutput itself.
TScreenOutput& Output() { return *ActiveScreenOutput(); }

// The program's full file name, as the window title.
std::string ProgramTitle() {
  std::error_code error;
  // With the error code a failure gives an empty path, and so an empty title, instead of an
  // exception.
  std::string path = std::filesystem::read_symlink("/proc/self/exe", error).string();
  return path.substr(0, kTitleLimit);
}

// Closes an open console (output and input) without ending the program.
void CloseOpenConsole() {
  if (!g_console_created) return;
  BrailleLineStop();
  CloseScreenOutput();
  StopInput();
  g_console_created = false;
}

// Before the close handlers run: the caret hidden and the keys typed ahead dropped.
void QuietOpenConsole() {
  if (!g_console_created) return;
  if (g_screen.WaitingForKey && ActiveScreenOutput()) Output().Caret(false);
  while (TakeQueuedKey()) {
  }
}

// Runs through atexit, so the output is also closed when the program exits with the console open.
void AtProgramEnd() {
  if (TScreenOutput* output = ActiveScreenOutput()) output->Close();
}

// Paints cells [first, last) of a row (absolute 0-based), shown first on the Braille line.
void PaintRowSegment(int first, int last, int row) {
  // An empty segment leaves the Braille line alone as well.
  if (!ActiveScreenOutput() || last <= first) return;
  ShowLineOnBraille(row - g_screen.Window.Top);
  Output().PaintRowSegment(first, last, row);
}

// Paints the pending segment [left, right) of the cursor's row.
void PaintPending(int& left, int& right) {
  // The segment is relative to the window and excludes its end: text in columns 0 to 4 is left 0,
  // right 5.
  const TTextWindow& window = g_screen.Window;
  PaintRowSegment(window.Left + left, window.Left + right, window.Top + g_screen.CursorY);
}

void ScrollUp() {
  const TTextWindow& window = g_screen.Window;
  // Going from the top down, each row is read before it is overwritten.
  for (int row = window.Top; row < window.Bottom; ++row)
    for (int column = window.Left; column <= window.Right; ++column) {
      g_screen.Chars[CellIndex(column, row)] = g_screen.Chars[CellIndex(column, row + 1)];
      g_screen.Attrs[CellIndex(column, row)] = g_screen.Attrs[CellIndex(column, row + 1)];
    }
  for (int column = window.Left; column <= window.Right; ++column) {
    g_screen.Chars[CellIndex(column, window.Bottom)] = ' ';
    g_screen.Attrs[CellIndex(column, window.Bottom)] = g_screen.Attribute;
  }
  // Overlay cells belong to fixed rows and would not move with the text under them.
  g_screen.Overlay.clear();
  if (TScreenOutput* output = ActiveScreenOutput()) output->PaintAll();
}

void NewLine(int& left, int& right) {
  // Must come before the cursor moves, since the segment is painted on the cursor's row. CursorX
  // is left to the caller.
  PaintPending(left, right);
  left = right = 0;
  if (g_screen.CursorY + 1 >= WindowHeight()) ScrollUp();
  else ++g_screen.CursorY;
}

void FillCells(int first, int last, int row) {
  for (int column = first; column < last; ++column) {
    g_screen.Chars[CellIndex(column, row)] = ' ';
    g_screen.Attrs[CellIndex(column, row)] = g_screen.Attribute;
  }
}

}  // namespace

void InitConsole() {
  if (g_console_created) return;
  g_screen.Settings = DisplaySettingsOfNewConsole();
  g_screen.Attribute = g_screen.Settings.DefaultAttribute;
  g_screen.Chars.fill(' ');
  g_screen.Attrs.fill(g_screen.Attribute);
  g_screen.Window = {0, 0, ScreenColumns - 1, ScreenRows - 1};
  g_screen.CursorX = g_screen.CursorY = 0;
  g_screen.Overlay.clear();

  TConsoleBackEnd back_end = StartBackEnd();
  // Set before the output and input start, so that a call that comes back to InitConsole meanwhile
  // returns at once.
  g_console_created = true;
  OpenScreenOutput(back_end);
  static bool end_hooks_installed = false;
  // The console can be created again after SelectConsoleBackEnd, but the hooks are registered once
  // per program.
  if (!end_hooks_installed) {
    end_hooks_installed = true;
    std::atexit(AtProgramEnd);
    SetConsoleClosing({QuietOpenConsole, CloseOpenConsole});
  }
  // Installed before the starting mode is set below, so the output hears of that mode too. The
  // output is looked up at each call because it may have been closed or replaced.
  SetBrailleModeObserver([](int mode) {
    if (TScreenOutput* output = ActiveScreenOutput()) output->BrailleModeChanged(mode);
  });
  StartInput();
  Output().Title(ProgramTitle());
  Output().Flush();
  SetBrailleKeyboardMode(g_screen.Settings.BrailleKeyboardMode);
  BrailleLineStart();
}

// The old console is closed before the new choice is recorded. Nothing is opened here: the next
// operation that calls InitConsole does that.
void SelectConsoleBackEnd(TConsoleBackEnd back_end) {
  CloseOpenConsole();
  ResetKeyboard();
  SetNextBackEnd(back_end);
  ClearProgramClipboard();
}

// ---- screen buffer -------------------------------------------------------------------------

void ConsoleWrite(const char* bytes, std::uint16_t count) {
  InitConsole();
  int& cursor_x = g_screen.CursorX;
  const TTextWindow& window = g_screen.Window;
  // Columns of the cursor's row changed but not yet painted; none at first. They are painted at
  // each new line and at the end, not per character.
  int left = cursor_x, right = cursor_x;
  int width = WindowWidth();
  for (std::uint16_t i = 0; i < count; ++i) {
    unsigned char byte = static_cast<unsigned char>(bytes[i]);
    switch (byte) {
      case 7:
        MessageBeep();
        break;
      case 8:
        // At column 0 nothing happens; the cursor does not climb to the row above. From column 5,
        // left becomes 4 and right stays 5, so the blanked cell is painted.
        if (cursor_x > 0) {
          --cursor_x;
          FillCells(window.Left + cursor_x, window.Left + cursor_x + 1, window.Top + g_screen.CursorY);
          left = std::min(left, cursor_x);
        }
        break;
      case 10:
        NewLine(left, right);
        cursor_x = 0;
        break;
      case 13:
        cursor_x = 0;
        // The right end stays, so text written before the CR is still painted.
        left = 0;
        break;
      default:
        if (byte < 32) break;
        // The wrap waits for the next printable character: the cursor may rest one past the last
        // column, and a line that exactly fills the row, then CR LF, leaves no empty row.
        if (cursor_x == width) {
          cursor_x = 0;
          NewLine(left, right);
        }
        int index = CellIndex(window.Left + cursor_x, window.Top + g_screen.CursorY);
        g_screen.Chars[index] = byte;
        g_screen.Attrs[index] = g_screen.Attribute;
        ++cursor_x;
        right = std::max(right, cursor_x);
        break;
    }
  }
  PaintPending(left, right);
  // The output also receives the bytes as given, including control characters that left no cell.
  Output().Written(std::string_view(bytes, count));
  Output().Flush();
}

void ConsoleWrite(std::string_view bytes) {
  constexpr size_t kPiece = 65535;
  // The count has 16 bits, so 70000 bytes go as 65535 and 4465. The test comes last so that an
  // empty text still opens the console and flushes.
  do {
    size_t piece = std::min(bytes.size(), kPiece);
    ConsoleWrite(bytes.data(), static_cast<std::uint16_t>(piece));
    bytes.remove_prefix(piece);
  } while (!bytes.empty());
}

void ConsoleWriteChar(unsigned char byte) {
  char c = static_cast<char>(byte);
  ConsoleWrite(&c, 1);
}

void MoveCursor(int column, int row) {
  InitConsole();
  // Arguments count from 1 within the window, and values outside it land on the nearest edge.
  g_screen.CursorX = std::clamp(column - 1, 0, WindowWidth() - 1);
  g_screen.CursorY = std::clamp(row - 1, 0, WindowHeight() - 1);
  ShowLineOnBraille(g_screen.CursorY);
}

void ClearScreen() {
  InitConsole();
  const TTextWindow& window = g_screen.Window;
  for (int row = window.Top; row <= window.Bottom; ++row) FillCells(window.Left, window.Right + 1, row);
  g_screen.CursorX = g_screen.CursorY = 0;
  g_screen.Overlay.clear();
  Output().PaintAll();
  Output().Flush();
}

void ClearToLineEnd() {
  InitConsole();
  const TTextWindow& window = g_screen.Window;
  int row = window.Top + g_screen.CursorY;
  int first = window.Left + g_screen.CursorX;
  // With the cursor resting past the last column the range is empty, and nothing is cleared or
  // painted.
  FillCells(first, window.Right + 1, row);
  PaintRowSegment(first, window.Right + 1, row);
  Output().Flush();
}

void SetForeground(int colour) {
  InitConsole();
  if (g_screen.Settings.ColorsFixed) return;
  g_screen.Attribute = static_cast<std::uint8_t>((g_screen.Attribute & 0xF0) | (colour & 0x0F));
}

void SetBackground(int colour) {
  InitConsole();
  if (g_screen.Settings.ColorsFixed) return;
  // The background is the high four bits and the foreground the low four: 0x07 with background 1
  // becomes 0x17. Cells already written keep their colours.
  g_screen.Attribute = static_cast<std::uint8_t>((g_screen.Attribute & 0x0F) | (colour * 16));
}

// Returns the bytes stored, CR LF included, with no terminating zero. Two places are kept for CR
// LF: capacity 10 takes 8 characters, and further ones are neither stored nor echoed. A capacity
// below 2 stores nothing and returns 0.
int ConsoleReadLine(char* buffer, int capacity) {
  int stored = 0;
  for (;;) {
    unsigned char key = GetKey();
    // No key can come any more: the line ends as with Enter.
    if (key == keys::Enter || KeyInputRanOut()) break;
    if (key == keys::Backspace) {
      if (stored > 0) {
        --stored;
        ConsoleWriteChar(8);
      }
    } else if (key >= 32 && stored < capacity - 2) {
      buffer[stored++] = static_cast<char>(key);
      ConsoleWriteChar(key);
    }
  }
  if (capacity >= 2) {
    buffer[stored++] = 13;
    buffer[stored++] = 10;
  }
  ConsoleWrite("\r\n", 2);
  return stored;
}

// ---- window and end ------------------------------------------------------------------------

void KeepOnScreenAfterEnd(const std::string& line) {
  InitConsole();
  Output().KeepAfterClose(platform::Cp1252ToUtf8(line, '?'));
}

void MessageBeep() {
  // Does not open the console; without an output it is silent.
  if (TScreenOutput* output = ActiveScreenOutput()) output->Bell();
}

void SetConsoleTitle(const std::string& title) {
  InitConsole();
  ShowTitle(title);
}

void RepaintConsole() {
  InitConsole();
  g_screen.Overlay.clear();
  Output().PaintAll();
  if (g_screen.WaitingForKey) Output().Caret(true);
  Output().Flush();
}

void DrawOverlayRow(int row, const std::vector<TOverlayCell>& cells) {
  InitConsole();
  if (row < 1 || row > ScreenRows) return;
  // Rows count from 1, and the list grows only as far as needed: row 5 in an empty overlay makes
  // five entries, the first four empty. The screen buffer is not touched, so RepaintConsole brings
  // back the text beneath.
  if (static_cast<int>(g_screen.Overlay.size()) < row) g_screen.Overlay.resize(row);
  g_screen.Overlay[row - 1] = cells;
  Output().Overlay(row - 1, cells);
}

}  // namespace console
