#pragma once
// Speaking and writing text: the operations the rest of the program calls to be heard.
// Texts go to the opened engine or to the built-in speech (recorded files, recorded number
// words, the diphone synthesizer). Every wait lets events flow and ends on a key press; the
// key stays queued.
#include <string>
#include <string_view>

namespace speech {

void SpeakText(std::string_view text);
// Writes the text at the cursor, then speaks it.
void WriteSpoken(std::string_view text);
// WriteSpoken, then a line end (written after the speech).
void WriteLineSpoken(std::string_view text);

// Steps of SpeakText.
void PauseUnlessKey(int milliseconds);
// text[0] is the punctuation mark, text[1] (if any) the character after it.
void SpeakPunctuation(std::string_view text);
// a-z and the Latin-1 small letters from 224 up in capitals (unlike platform::AsciiUpper, which
// leaves accented letters alone): a word is compared whatever its case and accents' case.
std::string UpperCaseLatin(std::string_view text);

}  // namespace speech
