#pragma once
// The spoken line editor: one field of text at a screen position, edited by ear. Every action
// is heard (characters, clicks, warning tones, recorded prompts); editing ends on a key the
// field does not handle itself, and the caller gets the text and that key.
#include <string>

namespace speech {

// Edits text (Windows-1252) in a field at column, row (1-based) of width cells holding at most
// max_length characters (at most 2048). Returns the key that ended editing: an ordinary key's
// code, or an extended key's second code (104 for Alt+F1). On return text holds the field
// without trailing blanks.
unsigned char EditField(std::string& text, int column, int row, int max_length, int width);

// EditField with the field running to the right edge of the text window.
unsigned char EditLine(std::string& text, int column, int row, int max_length);

// Reads an answer of up to 255 characters at the cursor; Esc gives an empty text (and blanks
// what was typed). The cursor ends at the start of the next line.
void ReadLineSpoken(std::string& text);

}  // namespace speech
