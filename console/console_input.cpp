// Console input: the terminal's bytes (or a script's lines) decoded into key, mouse and focus
// events for the keyboard, the waits for keys, and the signals that end the program.
#include "console/console_input.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "console/back_end.h"
#include "console/braille_keyboard.h"
#include "console/console.h"
#include "console/console_internal.h"
#include "console/keyboard.h"
#include "console/keydecode.h"
#include "console/screen_output.h"
#include "platform/event_loop.h"
#include "platform/terminal.h"

namespace console {

namespace {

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

constexpr int kEscapeTimeoutMs = 40;
constexpr int kHeadlessKeyWaitMs = 2000;
constexpr int kMaxKeysAfterEndOfInput = 64;
constexpr auto kActivatingClickWindow = std::chrono::milliseconds(250);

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
    case Type::Paste:
      HandlePaste(event.text);
      break;
    case Type::KeyboardFlags:
      SetChordEntryAvailable(true);
      if (TScreenOutput* output = ActiveScreenOutput()) output->KeyboardProtocolOffered();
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
    escape_timer->Disable();
    return;
  }
  escape_timer->SetDeadline(platform::Clock::now() + std::chrono::milliseconds(kEscapeTimeoutMs));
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
  if (ActiveBackEnd() == ConsoleBackEnd::kPlainStream) FeedInput(StreamLinesAsKeys(bytes));
  else FeedInput(bytes);
}

void WatchSignals() {
  signal_watchers.clear();
  for (int signal_number : platform::kEndingSignals)
    signal_watchers.push_back(std::make_unique<platform::SignalWatcher>(
        signal_number, [signal_number] { CloseConsole(128 + signal_number); }));
  if (ActiveBackEnd() == ConsoleBackEnd::kTerminal)
    signal_watchers.push_back(std::make_unique<platform::SignalWatcher>(platform::kWindowSizeSignal, [] {
      if (TScreenOutput* output = ActiveScreenOutput()) output->Resized();
    }));
}

}  // namespace

void StartInput() {
  key_decoder = TKeyDecoder();
  mouse_buttons_down = 0;
  focus_gained_at.reset();
  exhausted_key_count = 0;
  escape_timer = std::make_unique<platform::Timer>(platform::Clock::time_point::max(), FlushEscape);
  bool headless = ActiveBackEnd() == ConsoleBackEnd::kHeadless;
  input_ended = headless || !platform::FdIsOpen(kInputFd);
  if (!input_ended)
    input_watcher = std::make_unique<platform::FdWatcher>(kInputFd, platform::FdWatcher::kRead, ReadInput);
  if (!headless) WatchSignals();
}

void StopInput() {
  input_watcher.reset();
  escape_timer.reset();
  signal_watchers.clear();
}

int ConsoleReadLine(char* buffer, int capacity) {
  int stored = 0;
  for (;;) {
    last_key_from_exhausted_input = false;
    unsigned char key = GetKey();
    // No key can come any more: the line ends as with Enter.
    if (key == keys::Enter || last_key_from_exhausted_input) break;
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

bool WaitForKeyInput() {
  if (ActiveBackEnd() == ConsoleBackEnd::kHeadless) return platform::HandleEvents(kHeadlessKeyWaitMs);
  if (input_ended && !key_decoder.HasPending()) return false;
  platform::HandleEvents(-1);
  return true;
}

unsigned char KeyInputExhausted() {
  last_key_from_exhausted_input = true;
  if (ActiveBackEnd() != ConsoleBackEnd::kHeadless && ++exhausted_key_count > kMaxKeysAfterEndOfInput) {
    std::fputs("end of input: no more keys to read\n", stderr);
    CloseConsole(1);
  }
  return keys::Esc;
}

void InjectKeyBytes(std::string_view bytes) {
  InitConsole();
  FeedInput(bytes);
}

}  // namespace console
