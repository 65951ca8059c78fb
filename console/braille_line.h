#pragma once
// The Braille line: the screen row the user works on goes, one line per message, to the suite's
// Braille server when that program runs, and to the user's display through BRLTTY; the
// terminal's title follows the same row, for screen readers that read titles.
#include <string>

namespace console {

// True once the connection to the Braille server is made.
extern bool BrailleLineActive;

// At the creation of the console: on a terminal, starts showing rows through BRLTTY unless the
// settings turn that off. The Braille server is looked for when the first row is shown.
void BrailleLineStart();
// At the closing of the console: drops the server's connection and gives the BRLTTY display back.
void BrailleLineStop();

// Shows a screen row (0-based, relative to the text window): sets the title from it, sends it to
// the server (connecting to it first when it runs and has not been looked for) and shows it
// through BRLTTY, with the cursor when it is the cursor's row. The console is open.
void ShowLineOnBraille(int row);

// The title from a row: trimmed of blanks and control characters, cut to 140 characters
// followed by "..." when longer.
std::string TitleFromLine(const std::string& text);
void SetTitleFromLine(const std::string& text);

}  // namespace console
