#pragma once
// The XML reader's own UTF-8 decoder into the program's code page (Windows-1252).

#include <string>
#include <string_view>

namespace xml {

// Decodes UTF-8 into the code page, one output byte per character. A lead byte of two or three
// bytes takes its continuation bytes unexamined; any other byte of 128 or more becomes
// `replacement`, the bytes a longer lead announces being skipped with it; characters the code
// page lacks become `replacement` too.
std::string Utf8ToCodePage(std::string_view text, char replacement);
void AppendUtf8ToCodePage(std::string_view text, char replacement, std::string& out);

}  // namespace xml
