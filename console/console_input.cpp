// Console input: the terminal's bytes (or a script's lines) decoded into key, mouse and focus
// events for the keyboard, the waits for keys, and the signals that end the program.
#include "console/console_input.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "console/back_end.h"
#include "console/braille_keyboard.h"
#include "console/key_queue.h"
#include "console/keydecode.h"
#include "console/program_end.h"
#include "console/screen_output.h"
#include "platform/event_loop.h"
#include "platform/terminal.h"

namespace console {

namespace {

// Keeps the bytes of an unfinished sequence between reads, so a sequence split over two reads is
// still decoded as one.
TKeyDecoder g_key_decoder;
std::unique_ptr<platform::TFdWatcher> g_input_watcher;
std::unique_ptr<platform::TTimer> g_escape_timer;
// Also true from the start in the headless console or when the descriptor is closed:
// WaitForKeyInput must then not block for bytes that cannot come.
bool g_input_ended = false;
// Ties a key-down to the character that follows it; DispatchEvent clears it on other events, so a
// later character is not swallowed by mistake.
bool g_last_key_down_taken = false;
int g_last_key_down_vk = 0;
int g_mouse_buttons_down = 0;
std::optional<platform::Clock::time_point> g_focus_gained_at;
int g_exhausted_key_count = 0;
std::vector<std::unique_ptr<platform::TSignalWatcher>> g_signal_watchers;

// A lone Esc key sends the same byte that starts a longer sequence, and only a pause tells them
// apart. A longer wait makes Esc sluggish; a shorter one may cut a slow sequence in two.
constexpr int kEscapeTimeoutMs = 40;
constexpr int kHeadlessKeyWaitMs = 2000;
constexpr int kMaxKeysAfterEndOfInput = 64;
constexpr auto kActivatingClickWindow = std::chrono::milliseconds(250);

// A letter key matches its capital, its small letter and its control code: for A (65) these are
// 65, 97 and 1. Other keys match only a character equal to their number.
bool CharacterBelongsToKey(unsigned char character, int virtual_key) {
  if (virtual_key >= 'A' && virtual_key <= 'Z')
    return character == virtual_key || character == virtual_key + 32 || character == virtual_key - 64;
  return character == virtual_key;
}

void DispatchEvent(const TInputEvent& event) {
  using TType = TInputEvent::TType;
  using TButton = TInputEvent::TButton;
  if (event.Type != TType::Char && event.Type != TType::KeyDown) g_last_key_down_taken = false;
  switch (event.Type) {
    case TType::KeyDown:
      g_last_key_down_vk = event.VirtualKey;
      // Key number 0 is never offered to HandleKeyDown, so the character that follows it is let
      // through.
      g_last_key_down_taken = event.VirtualKey != 0 && HandleKeyDown(event.VirtualKey, event.Modifiers);
      break;
    case TType::Char:
      // A key taken on key-down (Alt codes, chord keys) gives no character of its own.
      if (!(g_last_key_down_taken && CharacterBelongsToKey(event.Character, g_last_key_down_vk)))
        HandleCharacter(event.Character, event.Modifiers);
      // One key-down suppresses at most one character.
      g_last_key_down_taken = false;
      break;
    case TType::KeyUp:
      if (event.VirtualKey != 0) HandleKeyUp(event.VirtualKey, event.Modifiers);
      break;
    case TType::Mouse: {
      // Wheel events get bit 0, so turning the wheel never counts as holding a button.
      int bit = event.Button == TButton::Left ? 1 : event.Button == TButton::Middle ? 2
                : event.Button == TButton::Right ? 4 : 0;
      if (!event.Pressed) {
        g_mouse_buttons_down &= ~bit;
        break;
      }
      // Movement with a button held is no new press; without this a drag would give a stream of
      // Enter keys.
      if (event.Motion) break;
      g_mouse_buttons_down |= bit;
      // A terminal reports the click that brought it to the front just after the focus
      // report: that click only activated the window.
      if (g_focus_gained_at && platform::Clock::now() - *g_focus_gained_at < kActivatingClickWindow)
        SetIgnoreNextClick(true);
      // Only the first press after the focus report can be the activating one, even when it comes
      // too late to be ignored.
      g_focus_gained_at.reset();
      if (event.Button == TButton::Left) HandleMouseButton(TMouseButton::kLeft);
      else if (event.Button == TButton::Middle) HandleMouseButton(TMouseButton::kMiddle);
      else if (event.Button == TButton::Right) HandleMouseButton(TMouseButton::kRight);
      else if (event.Button == TButton::WheelUp) HandleMouseWheel(1);
      else if (event.Button == TButton::WheelDown) HandleMouseWheel(-1);
      break;
    }
    case TType::FocusIn:
      // A press reported before the focus report is still in the mask and marks the click here;
      // one reported after it is caught by the time test above.
      HandleFocus(true, g_mouse_buttons_down != 0);
      g_focus_gained_at = platform::Clock::now();
      break;
    case TType::FocusOut:
      HandleFocus(false, false);
      g_focus_gained_at.reset();
      // The release may happen over another window and never be reported; a bit left set would
      // make the next focus gain swallow a real click.
      g_mouse_buttons_down = 0;
      break;
    case TType::Paste:
      HandlePaste(event.Text);
      break;
    case TType::KeyboardFlags:
      SetChordEntryAvailable(true);
      if (TScreenOutput* output = ActiveScreenOutput()) output->KeyboardProtocolOffered();
      break;
  }
}

void DispatchEvents(const std::vector<TInputEvent>& events) {
  // Only calls to KeyInputExhausted with no event between them add up to the limit.
  if (!events.empty()) g_exhausted_key_count = 0;
  for (const TInputEvent& event : events) DispatchEvent(event);
}

void FlushEscape(platform::TTimer&) {
  std::vector<TInputEvent> events;
  g_key_decoder.FlushPending(events);
  DispatchEvents(events);
}

// Runs after each feed, so the 40 ms count from the latest bytes, not from the start of the
// sequence.
void ArmEscapeTimer() {
  if (!g_escape_timer) return;  // no console open
  if (!g_key_decoder.HasPending()) {
    g_escape_timer->Disable();
    return;
  }
  g_escape_timer->SetDeadline(platform::Clock::now() + std::chrono::milliseconds(kEscapeTimeoutMs));
}

void FeedInput(std::string_view bytes) {
  std::vector<TInputEvent> events;
  g_key_decoder.Feed(bytes, events);
  DispatchEvents(events);
  ArmEscapeTimer();
}

// A script's input: a line end is the Enter key.
std::string StreamLinesAsKeys(std::string_view bytes) {
  std::string keys;
  for (char c : bytes) keys += c == '\n' ? '\r' : c;
  return keys;
}

void ReadInput(platform::TFdWatcher&, unsigned) {
  char buffer[1024];
  int count = platform::ReadAvailable(kInputFd, buffer, sizeof buffer);
  // A negative count is not the end of input: the watcher stays and the next event tries again.
  // Only 0 means the end.
  if (count < 0) return;
  if (count == 0) {
    g_input_ended = true;
    // A descriptor at its end keeps reporting itself readable, so a watcher left in place would
    // fire without pause.
    g_input_watcher.reset();
    std::vector<TInputEvent> events;
    // Nothing can complete a started sequence now, so it is decoded at once instead of waiting for
    // the timer.
    g_key_decoder.FlushPending(events);
    DispatchEvents(events);
    return;
  }
  std::string_view bytes(buffer, static_cast<size_t>(count));
  if (ActiveBackEnd() == TConsoleBackEnd::kPlainStream) FeedInput(StreamLinesAsKeys(bytes));
  else FeedInput(bytes);
}

void WatchSignals() {
  g_signal_watchers.clear();
  // The exit status follows the shell convention of 128 plus the signal: signal 15 gives 143.
  for (int signal_number : platform::kEndingSignals)
    g_signal_watchers.push_back(std::make_unique<platform::TSignalWatcher>(
        signal_number, [signal_number] { CloseConsole(128 + signal_number); }));
  if (ActiveBackEnd() == TConsoleBackEnd::kTerminal)
    g_signal_watchers.push_back(std::make_unique<platform::TSignalWatcher>(platform::kWindowSizeSignal, [] {
      // The output is looked up when the signal arrives, since it is null while no console is
      // open.
      if (TScreenOutput* output = ActiveScreenOutput()) output->Resized();
    }));
}

}  // namespace

void StartInput() {
  g_key_decoder = TKeyDecoder();
  g_mouse_buttons_down = 0;
  g_focus_gained_at.reset();
  g_exhausted_key_count = 0;
  // A deadline of max leaves the timer idle until ArmEscapeTimer sets one. It has to exist before
  // input is fed, or a pending Esc would get no deadline.
  g_escape_timer = std::make_unique<platform::TTimer>(platform::Clock::time_point::max(), FlushEscape);
  bool headless = ActiveBackEnd() == TConsoleBackEnd::kHeadless;
  g_input_ended = headless || !platform::FdIsOpen(kInputFd);
  if (!g_input_ended)
    g_input_watcher = std::make_unique<platform::TFdWatcher>(kInputFd, platform::TFdWatcher::kRead, ReadInput);
  if (!headless) WatchSignals();
}

void StopInput() {
  g_input_watcher.reset();
  g_escape_timer.reset();
  g_signal_watchers.clear();
}

bool WaitForKeyInput() {
  // The headless wait is bounded, so a run whose keys have all been used gets false back instead
  // of hanging.
  if (ActiveBackEnd() == TConsoleBackEnd::kHeadless) return platform::HandleEvents(kHeadlessKeyWaitMs);
  if (g_input_ended && !g_key_decoder.HasPending()) return false;
  platform::HandleEvents(-1);
  // True means that events were handled, not that a key was queued: a mouse release also ends the
  // wait, so the caller has to look in the queue again.
  return true;
}

unsigned char KeyInputExhausted() {
  // The first 64 calls in a row return Esc, which lets nested screens be left one by one; the 65th
  // ends the program with status 1. The headless console is not counted.
  if (ActiveBackEnd() != TConsoleBackEnd::kHeadless && ++g_exhausted_key_count > kMaxKeysAfterEndOfInput) {
    std::fputs("end of input: no more keys to read\n", stderr);
    CloseConsole(1);
  }
  return keys::Esc;
}

// Line ends are not converted here as they are for a script, so Enter is given as byte 13.
void InjectKeyBytes(std::string_view bytes) { FeedInput(bytes); }

}  // namespace console
