/*
 * Shows the console's buffer through one replaceable back end: a terminal driven by escape
 * sequences, a plain stream, or the silent base. OpenScreenOutput picks it, and the functions at
 * the end reach it through g_screen_output, leaving it alone while none is open. The terminal back
 * end reads cells, colours and cursor from the screen state and gathers its output in out_, so
 * painted cells appear only once Flush has run. BeginKeyWait and EndKeyWait bracket a wait for a
 * key, showing and hiding the caret.
 */
#include "console/screen_output.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "console/braille_keyboard.h"
#include "platform/clipboard.h"
#include "platform/cp1252.h"
#include "platform/environment.h"
#include "platform/terminal.h"

namespace console {

namespace {

void AppendSgrColours(std::string& out, std::uint32_t foreground, std::uint32_t background) {
  char buffer[64];
  // Splits 0xRRGGBB into decimal parts: 0x8E008E becomes 142;0;142. Three digits a part at most
  // keep the sequence well inside the buffer.
  std::snprintf(buffer, sizeof buffer, "\x1b[38;2;%u;%u;%u;48;2;%u;%u;%um", (foreground >> 16) & 0xFF,
                (foreground >> 8) & 0xFF, foreground & 0xFF, (background >> 16) & 0xFF, (background >> 8) & 0xFF,
                background & 0xFF);
  out += buffer;
}

void AppendCursorPosition(std::string& out, int column, int row) {
  char buffer[32];
  // The terminal counts rows and columns from 1 and takes the row first.
  std::snprintf(buffer, sizeof buffer, "\x1b[%d;%dH", row + 1, column + 1);
  out += buffer;
}

class TTerminalOutput : public TScreenOutput {
 public:
  TTerminalOutput() {
    // The Linux console knows neither modified-key reports nor the keyboard protocol query.
    linux_console_ = platform::EnvironmentValue("TERM").starts_with("linux");
    std::string setup = kSetup;
    if (!linux_console_) setup += kExtendedKeys;
    // Entering the mode must come before the first paint: the setup switches to the alternate
    // screen, and cells painted earlier would land on the terminal's own screen.
    platform::EnterTerminalMode(kInputFd, kOutputFd, setup, RestoreSequence());
    ReadSize();
    // Ask whether the terminal speaks the kitty keyboard protocol (key releases for chords).
    if (!linux_console_) out_ += "\x1b[?u";
    PaintAll();
    Flush();
  }

  void PaintRowSegment(int first, int last, int row) override {
    // Cells beyond a small terminal are dropped. A cursor position outside it would be pulled back
    // to the edge and overwrite cells there.
    if (row >= rows_) return;
    last = std::min(last, columns_);
    if (last <= first) return;
    AppendCursorPosition(out_, first, row);
    // No attribute byte equals -1, so the first cell always sets its colours; after that they are
    // sent only where the attribute changes.
    int run_attribute = -1;
    for (int column = first; column < last; ++column) {
      std::uint8_t attribute = ScreenAttrAt(column + 1, row + 1);
      if (attribute != run_attribute) {
        run_attribute = attribute;
        // The low half is the text colour, the high half the background: 0x1F is colour 15 on
        // colour 1.
        AppendSgrColours(out_, PaletteColor(run_attribute & 0x0F), PaletteColor(run_attribute >> 4));
      }
      platform::AppendCp1252AsUtf8(out_, ScreenCharAt(column + 1, row + 1), '?');
    }
  }

  void PaintAll() override {
    for (int row = 0; row < ScreenRows; ++row) PaintRowSegment(0, ScreenColumns, row);
  }

  void Resized() override {
    ReadSize();
    // Outside the 80 x 25 screen the terminal's own background shows.
    out_ += "\x1b[0m\x1b[2J";
    PaintAll();
    // Painting moved the terminal's cursor, so it is put back where the key is awaited.
    if (WaitingForKey()) Caret(true);
    Flush();
  }

  void Bell() override { out_ += '\a'; }

  void Title(const std::string& title) override {
    out_ += "\x1b]2;";
    // Control bytes are left out because a BEL or ESC in the title would end the sequence early.
    // The unsigned comparison lets UTF-8 bytes above 127 through.
    for (char c : title)
      if (static_cast<unsigned char>(c) >= 32) out_ += c;
    out_ += '\a';
  }

  void Caret(bool visible) override {
    if (!visible) {
      out_ += "\x1b[?25l";
      return;
    }
    const TTextWindow& window = TextWindow();
    int window_width = window.Right - window.Left + 1;
    // A cursor past the right edge of the window is shown on its last column: in a window of 80
    // columns, CursorColumn() 81 gives min(80, 79) = 79.
    int column = window.Left + std::min(CursorColumn() - 1, window_width - 1);
    int row = window.Top + CursorRow() - 1;
    if (column >= columns_ || row >= rows_) return;
    AppendCursorPosition(out_, column, row);
    out_ += DisplaySettings().LegacyCursor ? "\x1b[4 q" : "\x1b[6 q";
    out_ += "\x1b[?25h";
    Flush();
  }

  void Overlay(int row, const std::vector<TOverlayCell>& cells) override {
    if (row >= rows_) return;
    AppendCursorPosition(out_, 0, row);
    int count = std::min<int>(static_cast<int>(cells.size()), columns_);
    for (int i = 0; i < count; ++i) {
      AppendSgrColours(out_, cells[i].Foreground, cells[i].Background);
      out_ += cells[i].Glyph;
    }
    Flush();
  }

  void Clipboard(const std::string& utf8_text) override {
    out_ += "\x1b]52;c;" + platform::Base64(utf8_text) + "\a";
    Flush();
  }

  // Applies a mode that was chosen before the terminal's answer was known.
  void KeyboardProtocolOffered() override { BrailleModeChanged(BrailleKeyboardMode()); }

  void BrailleModeChanged(int mode) override {
    if (!ChordEntryAvailable()) return;
    // Six-key entry needs every key as a press and a release; otherwise keys come as usual.
    bool want = mode != 0;
    // The protocol keeps its flags on a stack, so each push needs exactly one pop; a repeated
    // request must send nothing.
    if (want == kitty_flags_pushed_) return;
    out_ += want ? "\x1b[>27u" : "\x1b[<u";
    kitty_flags_pushed_ = want;
    // The stored restore sequence has to follow the state, or an end of the program would pop
    // flags never pushed or leave them in force.
    platform::SetTerminalRestoreSequence(RestoreSequence());
    Flush();
  }

  void Flush() override {
    if (out_.empty()) return;
    platform::WriteAll(kOutputFd, out_);
    out_.clear();
  }

  void Close() override {
    // Pending output belongs to the alternate screen and goes out before it is left; the kept
    // lines follow on the terminal's own screen.
    Flush();
    platform::RestoreTerminal();
    if (!kept_.empty()) platform::WriteAll(kOutputFd, kept_);
  }

  void KeepAfterClose(const std::string& utf8_line) override { kept_ += utf8_line + "\r\n"; }

 private:
  static constexpr const char* kSetup =
      "\x1b[22;0t"                   // keep the window title
      "\x1b[?1049h"                  // alternate screen
      "\x1b[?7l"                     // no automatic wrap at the right edge
      "\x1b[?25l"                    // caret hidden until a key is awaited
      "\x1b[?1000h\x1b[?1006h"       // mouse buttons and wheel, SGR reports
      "\x1b[?1004h"                  // focus in / out reports
      "\x1b[?2004h";                 // bracketed paste: a paste comes whole, between markers
  static constexpr const char* kExtendedKeys = "\x1b[>4;1m";  // Ctrl+Enter and the like apart

  std::string RestoreSequence() const {
    // The pop stands ahead of leaving the alternate screen because the kitty protocol keeps
    // separate flags for the main and the alternate screen.
    std::string restore = kitty_flags_pushed_ ? "\x1b[<u" : "";
    if (!linux_console_) restore += "\x1b[>4;0m";
    restore +=
        "\x1b[?2004l\x1b[?1004l\x1b[?1006l\x1b[?1000l\x1b[0m\x1b[0 q\x1b[?25h\x1b[?7h\x1b[?1049l\x1b[23;0t";
    return restore;
  }

  void ReadSize() {
    // When the size cannot be read, the full 80 x 25 screen is assumed to fit.
    if (!platform::TerminalSize(kOutputFd, columns_, rows_)) {
      columns_ = ScreenColumns;
      rows_ = ScreenRows;
    }
  }

  std::string out_;
  std::string kept_;  // lines for the terminal's own screen after the end
  int columns_ = ScreenColumns;
  int rows_ = ScreenRows;
  bool kitty_flags_pushed_ = false;
  bool linux_console_ = false;
};

// stdout is a stream: written text goes out as lines, as a log a script can read.
class TPlainStreamOutput : public TScreenOutput {
 public:
  void Written(std::string_view bytes) override {
    // Text is held back until a line feed, so a backspace can still take from the unsent line.
    // Other control bytes, carriage return among them, are dropped.
    for (char c : bytes) {
      unsigned char byte = static_cast<unsigned char>(c);
      if (byte == '\n') {
        line_ += '\n';
        Flush();
      } else if (byte == 8) {
        if (!line_.empty()) line_.pop_back();
      } else if (byte >= 32) {
        platform::AppendCp1252AsUtf8(line_, byte, '?');
      }
    }
  }
  // A prompt without a line end is shown before the program waits for its answer.
  void Caret(bool visible) override {
    if (visible) Flush();
  }
  void Flush() override {
    if (line_.empty()) return;
    platform::WriteAll(kOutputFd, line_);
    line_.clear();
  }
  void Close() override { Flush(); }

 private:
  std::string line_;
};

std::unique_ptr<TScreenOutput> g_screen_output;

}  // namespace

void OpenScreenOutput(TConsoleBackEnd back_end) {
  switch (back_end) {
    case TConsoleBackEnd::kTerminal: g_screen_output = std::make_unique<TTerminalOutput>(); break;
    case TConsoleBackEnd::kPlainStream: g_screen_output = std::make_unique<TPlainStreamOutput>(); break;
    default: g_screen_output = std::make_unique<TScreenOutput>(); break;
  }
}

void CloseScreenOutput() {
  if (g_screen_output) g_screen_output->Close();
  g_screen_output.reset();
}

TScreenOutput* ActiveScreenOutput() { return g_screen_output.get(); }

void ShowTitle(const std::string& title) {
  if (!g_screen_output) return;
  g_screen_output->Title(platform::Cp1252ToUtf8(title, '?'));
  g_screen_output->Flush();
}

void BeginKeyWait() {
  // Set before the caret is shown, since Resized looks at this flag to decide whether to show it
  // again.
  Screen().WaitingForKey = true;
  if (g_screen_output) g_screen_output->Caret(true);
}

void EndKeyWait() {
  if (g_screen_output) {
    g_screen_output->Caret(false);
    // Hiding the terminal's caret only queues the sequence, so it is sent here.
    g_screen_output->Flush();
  }
  Screen().WaitingForKey = false;
}

}  // namespace console
