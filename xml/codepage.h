#pragma once
// Windows-1252, the program's code page, and the UTF-8 decoder into it.

#include <cstdint>
#include <string>
#include <string_view>

namespace xml {

// The Windows-1252 byte of a Unicode code point, or `replacement` when the code page has none.
// The five unassigned bytes 81, 8D, 8F, 90 and 9D hex stand for the code points of the same value.
char CodePageByte(std::uint32_t codePoint, char replacement);

// Decodes UTF-8 into the code page, one output byte per character; bytes that do not start a
// two- or three-byte sequence, and characters the code page lacks, become `replacement`.
std::string Utf8ToCodePage(std::string_view text, char replacement);
void AppendUtf8ToCodePage(std::string_view text, char replacement, std::string& out);

// Appends the UTF-8 form of a code-page character.
void AppendCodePageAsUtf8(char byte, std::string& out);

}  // namespace xml
