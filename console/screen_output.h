#pragma once
// The screen back ends: what shows the console's buffer on a terminal, copies written text to
// a plain stream, or shows nothing (headless); the one showing the open console, and the caret
// while a key is awaited.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/back_end.h"
#include "console/screen.h"

namespace console {

// The headless back end is this base: nothing is shown.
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
  // The terminal's window changed size.
  virtual void Resized() {}
  // Pending output to the device.
  virtual void Flush() {}
  // Last words before the program ends.
  virtual void Close() {}
  // A line (UTF-8) that stays on the terminal's own screen once the program has left it; where
  // the program's screen is the terminal's own, it is already there.
  virtual void KeepAfterClose(const std::string& utf8_line) {}
};

// Makes the back end for kTerminal, kPlainStream or kHeadless the one showing the console (the
// terminal one takes over the terminal at once).
void OpenScreenOutput(TConsoleBackEnd back_end);
// Its last words (Close), then no back end shows the screen.
void CloseScreenOutput();
// The back end showing the screen; null while no console is open.
TScreenOutput* ActiveScreenOutput();

// A window title (Windows-1252) shown by the open console's back end; nothing while none is open.
void ShowTitle(const std::string& title);

// GetKey's wait: shows the caret while it lasts.
void BeginKeyWait();
void EndKeyWait();

}  // namespace console
