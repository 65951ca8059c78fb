/*
 * Keeps each copied text in the program as Windows-1252 and converts to and from UTF-8 only at the
 * desktop and the terminal, so the private copy is there whenever no desktop text can be had.
 */
#include "console/clipboard.h"

#include <algorithm>

#include "console/back_end.h"
#include "console/screen_output.h"
#include "platform/clipboard.h"
#include "platform/cp1252.h"

namespace console {

namespace {

std::string g_program_clipboard;

}  // namespace

void ClearProgramClipboard() { g_program_clipboard.clear(); }

void CopyToClipboard(const std::string& text) {
  g_program_clipboard = text;
  if (ActiveBackEnd() == TConsoleBackEnd::kHeadless) return;
  std::string utf8 = platform::Cp1252ToUtf8(text, '?');
  if (platform::CopyToDesktopClipboard(utf8)) return;
  if (TScreenOutput* output = ActiveScreenOutput()) output->Clipboard(utf8);
}

void PasteFromClipboard(char* buffer, int size) {
  if (size <= 0) return;
  std::string text = g_program_clipboard;
  if (ActiveBackEnd() != TConsoleBackEnd::kHeadless) {
    if (auto desktop = platform::PasteFromDesktopClipboard()) text = platform::Utf8ToCp1252(*desktop);
  }
  // The count includes the terminating zero: 10 characters with size 5 give 5, so 4 characters and
  // the zero are written.
  int count = std::min<int>(static_cast<int>(text.size()) + 1, size);
  std::copy_n(text.data(), count - 1, buffer);
  buffer[count - 1] = 0;
}

}  // namespace console
