#pragma once
// The clipboard: the desktop's when one is reachable, else the terminal's (OSC 52) for copying
// and the program's own copy for pasting. The headless console keeps only its own copy; the
// terminal's is reached while the console is open.
#include <string>

namespace console {

void CopyToClipboard(const std::string& text);
// Copies at most size bytes including the terminating zero into buffer.
void PasteFromClipboard(char* buffer, int size);
// Forgets the text copied inside the program (a fresh console).
void ClearProgramClipboard();

}  // namespace console
