#include "console/console.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>

#include "console/keyboard.h"
#include "console/keydecode.h"
#include "platform/clipboard.h"
#include "platform/event_loop.h"
#include "platform/terminal.h"

namespace console {

namespace {

class TScreenOutput;

// ---- module state ------------------------------------------------------------------------

std::array<unsigned char, ScreenColumns * ScreenRows> screen_chars;
std::array<std::uint8_t, ScreenColumns * ScreenRows> screen_attrs;
TTextWindow text_window{0, 0, ScreenColumns - 1, ScreenRows - 1};
int cursor_x = 0;
int cursor_y = 0;
std::uint8_t text_attribute = 0x0F;
TDisplaySettings display_settings;
std::optional<TDisplaySettings> settings_override;
bool console_created = false;
bool waiting_for_key = false;
bool break_enabled = true;
ConsoleBackEnd selected_back_end = ConsoleBackEnd::kAutomatic;
ConsoleBackEnd active_back_end = ConsoleBackEnd::kHeadless;
std::unique_ptr<TScreenOutput> screen_output;
std::vector<std::function<void()>> close_handlers;
std::function<void()> wave_done_hook;
std::string program_clipboard;
std::vector<std::vector<TOverlayCell>> shown_overlay;

// Input: the terminal's (or stdin's) bytes, decoded into key events.
TKeyDecoder key_decoder;
std::unique_ptr<platform::FdWatcher> input_watcher;
std::unique_ptr<platform::Timer> escape_timer;
bool input_ended = false;
bool last_key_down_taken = false;
int last_key_down_vk = 0;
int mouse_buttons_down = 0;
std::optional<platform::Clock::time_point> focus_gained_at;
int exhausted_key_count = 0;
bool last_key_from_exhausted_input = false;
std::vector<std::unique_ptr<platform::SignalWatcher>> signal_watchers;

constexpr int kInputFd = 0;
constexpr int kOutputFd = 1;
constexpr int kEscapeTimeoutMs = 40;
constexpr int kHeadlessKeyWaitMs = 2000;
constexpr int kMaxPumpRounds = 64;
constexpr int kMaxKeysAfterEndOfInput = 64;
constexpr int kTitleLimit = 79;
constexpr auto kActivatingClickWindow = std::chrono::milliseconds(250);

constexpr std::uint32_t kPalette[16] = {
    0x000000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0x8E008E, 0x442222, 0xC0C0C0,
    0x282828, 0x8080FF, 0x80FF80, 0x80FFFF, 0xFF8080, 0xFF80FF, 0xFFFF00, 0xFFFFFF,
};

int CellIndex(int column, int row) { return row * ScreenColumns + column; }
int WindowWidth() { return text_window.Right - text_window.Left + 1; }
int WindowHeight() { return text_window.Bottom - text_window.Top + 1; }

void AppendSgrColours(std::string& out, std::uint32_t foreground, std::uint32_t background) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "\x1b[38;2;%u;%u;%u;48;2;%u;%u;%um", (foreground >> 16) & 0xFF,
                (foreground >> 8) & 0xFF, foreground & 0xFF, (background >> 16) & 0xFF, (background >> 8) & 0xFF,
                background & 0xFF);
  out += buffer;
}

void AppendCursorPosition(std::string& out, int column, int row) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "\x1b[%d;%dH", row + 1, column + 1);
  out += buffer;
}

// ---- back ends ---------------------------------------------------------------------------

// What shows the screen. The headless back end is this base: nothing is shown.
class TScreenOutput {
 public:
  virtual ~TScreenOutput() = default;
  // Cells [first, last) of a screen row (absolute 0-based) changed.
  virtual void PaintRowSegment(int first, int last, int row) {}
  virtual void PaintAll() {}
  // Bytes as ConsoleWrite received them (the plain stream copies them to stdout).
  virtual void Written(std::string_view bytes) {}
  virtual void Bell() {}
  virtual void Title(const std::string& title) {}
  virtual void Caret(bool visible) {}
  virtual void Overlay(int row, const std::vector<TOverlayCell>& cells) {}
  virtual void Clipboard(const std::string& utf8_text) {}
  virtual void BrailleModeChanged(int mode) {}
  virtual void KeyboardProtocolOffered() {}
  // Pending output to the device.
  virtual void Flush() {}
  // Last words before the program ends.
  virtual void Close() {}
};

class TTerminalOutput : public TScreenOutput {
 public:
  TTerminalOutput() {
    const char* term = std::getenv("TERM");
    // The Linux console knows neither modified-key reports nor the keyboard protocol query.
    linux_console_ = term && std::string_view(term).starts_with("linux");
    std::string setup = kSetup;
    if (!linux_console_) setup += kExtendedKeys;
    platform::EnterTerminalMode(kInputFd, kOutputFd, setup, RestoreSequence());
    ReadSize();
    // Ask whether the terminal speaks the kitty keyboard protocol (key releases for chords).
    if (!linux_console_) out_ += "\x1b[?u";
    PaintAll();
    Flush();
  }

  void PaintRowSegment(int first, int last, int row) override {
    if (row >= rows_) return;
    last = std::min(last, columns_);
    if (last <= first) return;
    AppendCursorPosition(out_, first, row);
    int run_attribute = -1;
    for (int column = first; column < last; ++column) {
      int index = CellIndex(column, row);
      if (screen_attrs[index] != run_attribute) {
        run_attribute = screen_attrs[index];
        AppendSgrColours(out_, PaletteColor(run_attribute & 0x0F), PaletteColor(run_attribute >> 4));
      }
      platform::AppendCp1252AsUtf8(out_, screen_chars[index], '?');
    }
  }

  void PaintAll() override {
    for (int row = 0; row < ScreenRows; ++row) PaintRowSegment(0, ScreenColumns, row);
  }

  void Resized() {
    ReadSize();
    // Outside the 80 x 25 screen the terminal's own background shows.
    out_ += "\x1b[0m\x1b[2J";
    PaintAll();
    if (waiting_for_key) Caret(true);
    Flush();
  }

  void Bell() override { out_ += '\a'; }

  void Title(const std::string& title) override {
    out_ += "\x1b]2;";
    for (char c : title)
      if (static_cast<unsigned char>(c) >= 32) out_ += c;
    out_ += '\a';
  }

  void Caret(bool visible) override {
    if (!visible) {
      out_ += "\x1b[?25l";
      return;
    }
    int column = text_window.Left + std::min(cursor_x, WindowWidth() - 1);
    int row = text_window.Top + cursor_y;
    if (column >= columns_ || row >= rows_) return;
    AppendCursorPosition(out_, column, row);
    out_ += display_settings.LegacyCursor ? "\x1b[4 q" : "\x1b[6 q";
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

  void KeyboardProtocolOffered() override { BrailleModeChanged(BrailleKeyboardMode()); }

  void BrailleModeChanged(int mode) override {
    if (!ChordEntryAvailable()) return;
    // Six-key entry needs every key as a press and a release; otherwise keys come as usual.
    bool want = mode != 0;
    if (want == kitty_flags_pushed_) return;
    out_ += want ? "\x1b[>27u" : "\x1b[<u";
    kitty_flags_pushed_ = want;
    platform::SetTerminalRestoreSequence(RestoreSequence());
    Flush();
  }

  void Flush() override {
    if (out_.empty()) return;
    platform::WriteAll(kOutputFd, out_);
    out_.clear();
  }

  void Close() override {
    Flush();
    platform::RestoreTerminal();
  }

 private:
  static constexpr const char* kSetup =
      "\x1b[22;0t"                   // keep the window title
      "\x1b[?1049h"                  // alternate screen
      "\x1b[?7l"                     // no automatic wrap at the right edge
      "\x1b[?25l"                    // caret hidden until a key is awaited
      "\x1b[?1000h\x1b[?1006h"       // mouse buttons and wheel, SGR reports
      "\x1b[?1004h";                 // focus in / out reports
  static constexpr const char* kExtendedKeys = "\x1b[>4;1m";  // Ctrl+Enter and the like apart

  std::string RestoreSequence() const {
    std::string restore = kitty_flags_pushed_ ? "\x1b[<u" : "";
    if (!linux_console_) restore += "\x1b[>4;0m";
    restore +=
        "\x1b[?1004l\x1b[?1006l\x1b[?1000l\x1b[0m\x1b[0 q\x1b[?25h\x1b[?7h\x1b[?1049l\x1b[23;0t";
    return restore;
  }

  void ReadSize() {
    if (!platform::TerminalSize(kOutputFd, columns_, rows_)) {
      columns_ = ScreenColumns;
      rows_ = ScreenRows;
    }
  }

  std::string out_;
  int columns_ = ScreenColumns;
  int rows_ = ScreenRows;
  bool kitty_flags_pushed_ = false;
  bool linux_console_ = false;
};

// stdout is a stream: written text goes out as lines, as a log a script can read.
class TPlainStreamOutput : public TScreenOutput {
 public:
  void Written(std::string_view bytes) override {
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

// ---- input -------------------------------------------------------------------------------

bool CharacterBelongsToKey(unsigned char character, int virtual_key) {
  if (virtual_key >= 'A' && virtual_key <= 'Z')
    return character == virtual_key || character == virtual_key + 32 || character == virtual_key - 64;
  return character == virtual_key;
}

void DispatchEvent(const TInputEvent& event) {
  using Type = TInputEvent::Type;
  using Button = TInputEvent::Button;
  if (event.type != Type::Char && event.type != Type::KeyDown) last_key_down_taken = false;
  switch (event.type) {
    case Type::KeyDown:
      last_key_down_vk = event.virtual_key;
      last_key_down_taken = event.virtual_key != 0 && HandleKeyDown(event.virtual_key, event.modifiers);
      break;
    case Type::Char:
      // A key taken on key-down (Alt codes, chord keys) gives no character of its own.
      if (!(last_key_down_taken && CharacterBelongsToKey(event.character, last_key_down_vk)))
        HandleCharacter(event.character, event.modifiers);
      last_key_down_taken = false;
      break;
    case Type::KeyUp:
      if (event.virtual_key != 0) HandleKeyUp(event.virtual_key, event.modifiers);
      break;
    case Type::Mouse: {
      int bit = event.button == Button::Left ? 1 : event.button == Button::Middle ? 2
                : event.button == Button::Right ? 4 : 0;
      if (!event.pressed) {
        mouse_buttons_down &= ~bit;
        break;
      }
      if (event.motion) break;
      mouse_buttons_down |= bit;
      // A terminal reports the click that brought it to the front just after the focus
      // report: that click only activated the window.
      if (focus_gained_at && platform::Clock::now() - *focus_gained_at < kActivatingClickWindow)
        SetIgnoreNextClick(true);
      focus_gained_at.reset();
      if (event.button == Button::Left) HandleMouseButton(MouseButton::kLeft);
      else if (event.button == Button::Middle) HandleMouseButton(MouseButton::kMiddle);
      else if (event.button == Button::Right) HandleMouseButton(MouseButton::kRight);
      else if (event.button == Button::WheelUp) HandleMouseWheel(1);
      else if (event.button == Button::WheelDown) HandleMouseWheel(-1);
      break;
    }
    case Type::FocusIn:
      HandleFocus(true, mouse_buttons_down != 0);
      focus_gained_at = platform::Clock::now();
      break;
    case Type::FocusOut:
      HandleFocus(false, false);
      focus_gained_at.reset();
      mouse_buttons_down = 0;
      break;
    case Type::KeyboardFlags:
      SetChordEntryAvailable(true);
      if (screen_output) screen_output->KeyboardProtocolOffered();
      break;
  }
}

void DispatchEvents(const std::vector<TInputEvent>& events) {
  if (!events.empty()) exhausted_key_count = 0;
  for (const TInputEvent& event : events) DispatchEvent(event);
}

void FlushEscape(platform::Timer&) {
  std::vector<TInputEvent> events;
  key_decoder.FlushPending(events);
  DispatchEvents(events);
}

void ArmEscapeTimer() {
  if (!key_decoder.HasPending()) {
    escape_timer->disable();
    return;
  }
  escape_timer->set_deadline(platform::Clock::now() + std::chrono::milliseconds(kEscapeTimeoutMs));
}

void FeedInput(std::string_view bytes) {
  std::vector<TInputEvent> events;
  key_decoder.Feed(bytes, events);
  DispatchEvents(events);
  ArmEscapeTimer();
}

// A script's input: a line end is the Enter key.
std::string StreamLinesAsKeys(std::string_view bytes) {
  std::string keys;
  for (char c : bytes) keys += c == '\n' ? '\r' : c;
  return keys;
}

void ReadInput(platform::FdWatcher&, unsigned) {
  char buffer[1024];
  int count = platform::ReadAvailable(kInputFd, buffer, sizeof buffer);
  if (count < 0) return;
  if (count == 0) {
    input_ended = true;
    input_watcher.reset();
    std::vector<TInputEvent> events;
    key_decoder.FlushPending(events);
    DispatchEvents(events);
    return;
  }
  std::string_view bytes(buffer, static_cast<size_t>(count));
  if (active_back_end == ConsoleBackEnd::kPlainStream) FeedInput(StreamLinesAsKeys(bytes));
  else FeedInput(bytes);
}

void WatchSignals() {
  signal_watchers.clear();
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP})
    signal_watchers.push_back(std::make_unique<platform::SignalWatcher>(
        signal_number, [signal_number] { CloseConsole(128 + signal_number); }));
  if (active_back_end == ConsoleBackEnd::kTerminal)
    signal_watchers.push_back(std::make_unique<platform::SignalWatcher>(SIGWINCH, [] {
      if (auto* terminal = dynamic_cast<TTerminalOutput*>(screen_output.get())) terminal->Resized();
    }));
}

void StartInput() {
  escape_timer = std::make_unique<platform::Timer>(platform::Clock::time_point::max(), FlushEscape);
  input_ended = active_back_end == ConsoleBackEnd::kHeadless || !platform::FdIsOpen(kInputFd);
  if (!input_ended)
    input_watcher = std::make_unique<platform::FdWatcher>(kInputFd, platform::FdWatcher::kRead, ReadInput);
}

void AtProgramEnd() {
  if (screen_output) screen_output->Close();
}

// The program's full file name, as the window title.
std::string ProgramTitle() {
  std::error_code error;
  std::string path = std::filesystem::read_symlink("/proc/self/exe", error).string();
  return path.substr(0, kTitleLimit);
}

// Paints the pending segment [left, right) of the cursor's row.
void PaintPending(int& left, int& right) {
  if (screen_output && right > left)
    screen_output->PaintRowSegment(text_window.Left + left, text_window.Left + right, text_window.Top + cursor_y);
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

void CloseOpenConsole() {
  if (!console_created) return;
  if (screen_output) screen_output->Close();
  screen_output.reset();
  input_watcher.reset();
  escape_timer.reset();
  signal_watchers.clear();
  console_created = false;
}

}  // namespace

// ---- screen buffer -------------------------------------------------------------------------

void InitConsole() {
  if (console_created) return;
  display_settings = settings_override ? *settings_override : ReadDisplaySettings();
  text_attribute = display_settings.DefaultAttribute;
  screen_chars.fill(' ');
  screen_attrs.fill(text_attribute);
  text_window = {0, 0, ScreenColumns - 1, ScreenRows - 1};
  cursor_x = cursor_y = 0;
  shown_overlay.clear();
  key_decoder = TKeyDecoder();
  mouse_buttons_down = 0;
  focus_gained_at.reset();
  exhausted_key_count = 0;

  active_back_end = selected_back_end;
  if (active_back_end == ConsoleBackEnd::kAutomatic)
    active_back_end = platform::IsTerminal(kInputFd) && platform::IsTerminal(kOutputFd) ? ConsoleBackEnd::kTerminal
                                                                                       : ConsoleBackEnd::kPlainStream;
  if (active_back_end == ConsoleBackEnd::kTerminal && !platform::IsTerminal(kOutputFd))
    active_back_end = ConsoleBackEnd::kPlainStream;
  console_created = true;
  switch (active_back_end) {
    case ConsoleBackEnd::kTerminal: screen_output = std::make_unique<TTerminalOutput>(); break;
    case ConsoleBackEnd::kPlainStream: screen_output = std::make_unique<TPlainStreamOutput>(); break;
    default: screen_output = std::make_unique<TScreenOutput>(); break;
  }
  static bool end_hook_installed = false;
  if (!end_hook_installed) {
    end_hook_installed = true;
    std::atexit(AtProgramEnd);
  }
  SetBrailleModeObserver([](int mode) {
    if (screen_output) screen_output->BrailleModeChanged(mode);
  });
  StartInput();
  if (active_back_end != ConsoleBackEnd::kHeadless) WatchSignals();
  screen_output->Title(ProgramTitle());
  screen_output->Flush();
  SetBrailleKeyboardMode(display_settings.BrailleKeyboardMode);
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

int ConsoleReadLine(char* buffer, int capacity) {
  int stored = 0;
  for (;;) {
    last_key_from_exhausted_input = false;
    unsigned char key = GetKey();
    // No key can come any more: the line ends as with Enter.
    if (key == 13 || last_key_from_exhausted_input) break;
    if (key == 8) {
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

void MoveCursor(int column, int row) {
  InitConsole();
  cursor_x = std::clamp(column - 1, 0, WindowWidth() - 1);
  cursor_y = std::clamp(row - 1, 0, WindowHeight() - 1);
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
  screen_output->PaintRowSegment(first, text_window.Right + 1, row);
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
const TTextWindow& TextWindow() { return text_window; }
const TDisplaySettings& DisplaySettings() { return display_settings; }

std::uint32_t PaletteColor(int colour) {
  int index = display_settings.ColorMap[colour & 0x0F];
  return index < 16 ? kPalette[index] : 0;
}

// ---- messages, waits, end ------------------------------------------------------------------

void Pause(std::uint16_t milliseconds) {
  auto deadline = platform::Clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    auto now = platform::Clock::now();
    if (now >= deadline) break;
    platform::HandleEvents(static_cast<int>(
        std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count()));
  }
  PumpMessages();
  PumpConsoleMessages();
}

void PumpMessages() {
  for (int round = 0; round < kMaxPumpRounds && platform::HandleEvents(0); ++round) {
  }
}

void PumpConsoleMessages() { PumpMessages(); }

bool WaitMessage(int timeout_ms) { return platform::HandleEvents(timeout_ms); }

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

void MessageBeep() {
  if (screen_output) screen_output->Bell();
}

void SetConsoleTitle(const std::string& title) {
  InitConsole();
  screen_output->Title(platform::Cp1252ToUtf8(title.substr(0, kTitleLimit), '?'));
  screen_output->Flush();
}

void RepaintConsole() {
  InitConsole();
  shown_overlay.clear();
  screen_output->PaintAll();
  if (waiting_for_key) screen_output->Caret(true);
  screen_output->Flush();
}

// ---- clipboard and clock -------------------------------------------------------------------

void CopyToClipboard(const std::string& text) {
  InitConsole();
  program_clipboard = text;
  if (active_back_end == ConsoleBackEnd::kHeadless) return;
  std::string utf8 = platform::Cp1252ToUtf8(text, '?');
  if (!platform::CopyToDesktopClipboard(utf8)) screen_output->Clipboard(utf8);
}

void PasteFromClipboard(char* buffer, int size) {
  if (size <= 0) return;
  std::string text = program_clipboard;
  if (active_back_end != ConsoleBackEnd::kHeadless) {
    if (auto desktop = platform::PasteFromDesktopClipboard()) text = platform::Utf8ToCp1252(*desktop);
  }
  int count = std::min<int>(static_cast<int>(text.size()) + 1, size);
  std::copy_n(text.data(), count - 1, buffer);
  buffer[count - 1] = 0;
}

TClockDate ReadClockDate() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {static_cast<std::uint16_t>(local.tm_year + 1900), static_cast<std::uint16_t>(local.tm_mon + 1),
          static_cast<std::uint16_t>(local.tm_mday), static_cast<std::uint16_t>(local.tm_wday)};
}

TClockTime ReadClockTime() {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  auto milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return {static_cast<std::uint16_t>(local.tm_hour), static_cast<std::uint16_t>(local.tm_min),
          static_cast<std::uint16_t>(local.tm_sec), static_cast<std::uint16_t>(milliseconds / 10)};
}

// ---- wave output hook ----------------------------------------------------------------------

void SetWaveDoneHook(std::function<void()> hook) { wave_done_hook = std::move(hook); }

void SignalWaveDone() {
  platform::RunOnLoop([] {
    if (wave_done_hook) wave_done_hook();
  });
}

// ---- used by the keyboard and the magnifier -------------------------------------------------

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

bool WaitForKeyInput() {
  if (active_back_end == ConsoleBackEnd::kHeadless) return platform::HandleEvents(kHeadlessKeyWaitMs);
  if (input_ended && !key_decoder.HasPending()) return false;
  platform::HandleEvents(-1);
  return true;
}

unsigned char KeyInputExhausted() {
  last_key_from_exhausted_input = true;
  if (active_back_end != ConsoleBackEnd::kHeadless && ++exhausted_key_count > kMaxKeysAfterEndOfInput) {
    std::fputs("end of input: no more keys to read\n", stderr);
    CloseConsole(1);
  }
  return 27;
}

bool WaitingForKey() { return waiting_for_key; }

void BreakKeyPressed() {
  if (break_enabled) CloseConsole(0);
}

void DrawOverlayRow(int row, const std::vector<TOverlayCell>& cells) {
  InitConsole();
  if (row < 1 || row > ScreenRows) return;
  if (static_cast<int>(shown_overlay.size()) < row) shown_overlay.resize(row);
  shown_overlay[row - 1] = cells;
  screen_output->Overlay(row - 1, cells);
}

const std::vector<std::vector<TOverlayCell>>& ShownOverlay() { return shown_overlay; }

// ---- back ends -----------------------------------------------------------------------------

void SelectConsoleBackEnd(ConsoleBackEnd back_end) {
  CloseOpenConsole();
  ResetKeyboard();
  selected_back_end = back_end;
  active_back_end = back_end == ConsoleBackEnd::kAutomatic ? ConsoleBackEnd::kHeadless : back_end;
  settings_override.reset();
  program_clipboard.clear();
}

ConsoleBackEnd ActiveBackEnd() { return active_back_end; }

void InjectKeyBytes(std::string_view bytes) {
  InitConsole();
  FeedInput(bytes);
}

std::string ScreenRowText(int row) {
  std::string text;
  for (int column = 1; column <= ScreenColumns; ++column) text += static_cast<char>(ScreenCharAt(column, row));
  return text;
}

void OverrideDisplaySettings(const TDisplaySettings& settings) { settings_override = settings; }

}  // namespace console
