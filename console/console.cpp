// The console's screen buffer and its operations, the window's title, caret and overlay, and
// the way out of the program.
#include "console/console.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "console/back_end.h"
#include "console/braille_keyboard.h"
#include "console/braille_line.h"
#include "console/console_input.h"
#include "console/console_internal.h"
#include "console/keyboard.h"
#include "console/screen_output.h"
#include "platform/cp1252.h"

namespace console {

namespace {

std::array<unsigned char, ScreenColumns * ScreenRows> screen_chars;
std::array<std::uint8_t, ScreenColumns * ScreenRows> screen_attrs;
TTextWindow text_window{0, 0, ScreenColumns - 1, ScreenRows - 1};
int cursor_x = 0;
int cursor_y = 0;
std::uint8_t text_attribute = 0x0F;
TDisplaySettings display_settings;
bool console_created = false;
bool waiting_for_key = false;
std::unique_ptr<TScreenOutput> screen_output;
std::vector<std::function<void()>> close_handlers;
std::vector<std::vector<TOverlayCell>> shown_overlay;

constexpr int kTitleLimit = 79;

constexpr std::uint32_t kPalette[16] = {
    0x000000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0x8E008E, 0x442222, 0xC0C0C0,
    0x282828, 0x8080FF, 0x80FF80, 0x80FFFF, 0xFF8080, 0xFF80FF, 0xFFFF00, 0xFFFFFF,
};

int CellIndex(int column, int row) { return row * ScreenColumns + column; }
int WindowWidth() { return text_window.Right - text_window.Left + 1; }
int WindowHeight() { return text_window.Bottom - text_window.Top + 1; }

void AtProgramEnd() {
  if (screen_output) screen_output->Close();
}

// The program's full file name, as the window title.
std::string ProgramTitle() {
  std::error_code error;
  std::string path = std::filesystem::read_symlink("/proc/self/exe", error).string();
  return path.substr(0, kTitleLimit);
}

// Paints cells [first, last) of a row (absolute 0-based), shown first on the Braille line.
void PaintRowSegment(int first, int last, int row) {
  if (!screen_output || last <= first) return;
  ShowLineOnBraille(row - text_window.Top);
  screen_output->PaintRowSegment(first, last, row);
}

// Paints the pending segment [left, right) of the cursor's row.
void PaintPending(int& left, int& right) {
  PaintRowSegment(text_window.Left + left, text_window.Left + right, text_window.Top + cursor_y);
}

void ScrollUp() {
  for (int row = text_window.Top; row < text_window.Bottom; ++row)
    for (int column = text_window.Left; column <= text_window.Right; ++column) {
      screen_chars[CellIndex(column, row)] = screen_chars[CellIndex(column, row + 1)];
      screen_attrs[CellIndex(column, row)] = screen_attrs[CellIndex(column, row + 1)];
    }
  for (int column = text_window.Left; column <= text_window.Right; ++column) {
    screen_chars[CellIndex(column, text_window.Bottom)] = ' ';
    screen_attrs[CellIndex(column, text_window.Bottom)] = text_attribute;
  }
  shown_overlay.clear();
  if (screen_output) screen_output->PaintAll();
}

void NewLine(int& left, int& right) {
  PaintPending(left, right);
  left = right = 0;
  if (cursor_y + 1 >= WindowHeight()) ScrollUp();
  else ++cursor_y;
}

void FillCells(int first, int last, int row) {
  for (int column = first; column < last; ++column) {
    screen_chars[CellIndex(column, row)] = ' ';
    screen_attrs[CellIndex(column, row)] = text_attribute;
  }
}

}  // namespace

TScreenOutput* ActiveScreenOutput() { return screen_output.get(); }

void CloseOpenConsole() {
  if (!console_created) return;
  BrailleLineStop();
  if (screen_output) screen_output->Close();
  screen_output.reset();
  StopInput();
  console_created = false;
}

// ---- screen buffer -------------------------------------------------------------------------

void InitConsole() {
  if (console_created) return;
  display_settings = DisplaySettingsOfNewConsole();
  text_attribute = display_settings.DefaultAttribute;
  screen_chars.fill(' ');
  screen_attrs.fill(text_attribute);
  text_window = {0, 0, ScreenColumns - 1, ScreenRows - 1};
  cursor_x = cursor_y = 0;
  shown_overlay.clear();

  ConsoleBackEnd back_end = StartBackEnd();
  console_created = true;
  screen_output = CreateScreenOutput(back_end);
  static bool end_hook_installed = false;
  if (!end_hook_installed) {
    end_hook_installed = true;
    std::atexit(AtProgramEnd);
  }
  SetBrailleModeObserver([](int mode) {
    if (screen_output) screen_output->BrailleModeChanged(mode);
  });
  StartInput();
  screen_output->Title(ProgramTitle());
  screen_output->Flush();
  SetBrailleKeyboardMode(display_settings.BrailleKeyboardMode);
  BrailleLineStart();
}

void ConsoleWrite(const char* bytes, std::uint16_t count) {
  InitConsole();
  int left = cursor_x, right = cursor_x;
  int width = WindowWidth();
  for (std::uint16_t i = 0; i < count; ++i) {
    unsigned char byte = static_cast<unsigned char>(bytes[i]);
    switch (byte) {
      case 7:
        MessageBeep();
        break;
      case 8:
        if (cursor_x > 0) {
          --cursor_x;
          FillCells(text_window.Left + cursor_x, text_window.Left + cursor_x + 1, text_window.Top + cursor_y);
          left = std::min(left, cursor_x);
        }
        break;
      case 10:
        NewLine(left, right);
        cursor_x = 0;
        break;
      case 13:
        cursor_x = 0;
        left = 0;
        break;
      default:
        if (byte < 32) break;
        if (cursor_x == width) {
          cursor_x = 0;
          NewLine(left, right);
        }
        int index = CellIndex(text_window.Left + cursor_x, text_window.Top + cursor_y);
        screen_chars[index] = byte;
        screen_attrs[index] = text_attribute;
        ++cursor_x;
        right = std::max(right, cursor_x);
        break;
    }
  }
  PaintPending(left, right);
  screen_output->Written(std::string_view(bytes, count));
  screen_output->Flush();
}

void ConsoleWrite(std::string_view bytes) {
  constexpr size_t kPiece = 65535;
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
  cursor_x = std::clamp(column - 1, 0, WindowWidth() - 1);
  cursor_y = std::clamp(row - 1, 0, WindowHeight() - 1);
  ShowLineOnBraille(cursor_y);
}

int CursorColumn() { return cursor_x + 1; }
int CursorRow() { return cursor_y + 1; }

void ClearScreen() {
  InitConsole();
  for (int row = text_window.Top; row <= text_window.Bottom; ++row)
    FillCells(text_window.Left, text_window.Right + 1, row);
  cursor_x = cursor_y = 0;
  shown_overlay.clear();
  screen_output->PaintAll();
  screen_output->Flush();
}

void ClearToLineEnd() {
  InitConsole();
  int row = text_window.Top + cursor_y;
  int first = text_window.Left + cursor_x;
  FillCells(first, text_window.Right + 1, row);
  PaintRowSegment(first, text_window.Right + 1, row);
  screen_output->Flush();
}

void SetForeground(int colour) {
  InitConsole();
  if (display_settings.ColorsFixed) return;
  text_attribute = static_cast<std::uint8_t>((text_attribute & 0xF0) | (colour & 0x0F));
}

void SetBackground(int colour) {
  InitConsole();
  if (display_settings.ColorsFixed) return;
  text_attribute = static_cast<std::uint8_t>((text_attribute & 0x0F) | (colour * 16));
}

bool ColorsFixed() { return display_settings.ColorsFixed; }
std::uint8_t TextAttribute() { return text_attribute; }
void SetTextAttribute(std::uint8_t attribute) { text_attribute = attribute; }
unsigned char ScreenCharAt(int column, int row) { return screen_chars[CellIndex(column - 1, row - 1)]; }
std::uint8_t ScreenAttrAt(int column, int row) { return screen_attrs[CellIndex(column - 1, row - 1)]; }
std::string ScreenRowText(int row) {
  std::string text;
  for (int column = 1; column <= ScreenColumns; ++column) text += static_cast<char>(ScreenCharAt(column, row));
  return text;
}
const TTextWindow& TextWindow() { return text_window; }
const TDisplaySettings& DisplaySettings() { return display_settings; }

std::uint32_t PaletteColor(int colour) {
  int index = display_settings.ColorMap[colour & 0x0F];
  return index < 16 ? kPalette[index] : 0;
}

// ---- window and end ------------------------------------------------------------------------

void CloseConsole(int exit_status) {
  if (console_created) {
    if (waiting_for_key && screen_output) screen_output->Caret(false);
    while (QueuedKeyCount() > 0) GetKey();
  }
  for (auto it = close_handlers.rbegin(); it != close_handlers.rend(); ++it) (*it)();
  close_handlers.clear();
  CloseOpenConsole();
  std::fflush(nullptr);
  std::exit(exit_status);
}

void AddCloseHandler(std::function<void()> handler) { close_handlers.push_back(std::move(handler)); }

void KeepOnScreenAfterEnd(const std::string& line) {
  InitConsole();
  screen_output->KeepAfterClose(platform::Cp1252ToUtf8(line, '?'));
}

void MessageBeep() {
  if (screen_output) screen_output->Bell();
}

void SetConsoleTitle(const std::string& title) {
  InitConsole();
  screen_output->Title(platform::Cp1252ToUtf8(title, '?'));
  screen_output->Flush();
}

void RepaintConsole() {
  InitConsole();
  shown_overlay.clear();
  screen_output->PaintAll();
  if (waiting_for_key) screen_output->Caret(true);
  screen_output->Flush();
}

// ---- key wait and overlay ------------------------------------------------------------------

void BeginKeyWait() {
  waiting_for_key = true;
  if (screen_output) screen_output->Caret(true);
}

void EndKeyWait() {
  if (screen_output) {
    screen_output->Caret(false);
    screen_output->Flush();
  }
  waiting_for_key = false;
}

bool WaitingForKey() { return waiting_for_key; }

void DrawOverlayRow(int row, const std::vector<TOverlayCell>& cells) {
  InitConsole();
  if (row < 1 || row > ScreenRows) return;
  if (static_cast<int>(shown_overlay.size()) < row) shown_overlay.resize(row);
  shown_overlay[row - 1] = cells;
  screen_output->Overlay(row - 1, cells);
}

const std::vector<std::vector<TOverlayCell>>& ShownOverlay() { return shown_overlay; }

}  // namespace console
