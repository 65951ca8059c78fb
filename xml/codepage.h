#pragma once
// The XML reader's own decoders: UTF-8 into the program's code page (Windows-1252), and UTF-16
// documents into UTF-8 so that they are read like any other.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace xml {

// Decodes UTF-8 into the code page, one output byte per character. A lead byte of two or three
// bytes takes its continuation bytes unexamined; any other byte of 128 or more becomes
// `replacement`, the bytes a longer lead announces being skipped with it; characters the code
// page lacks become `replacement` too.
std::string Utf8ToCodePage(std::string_view text, char replacement);
void AppendUtf8ToCodePage(std::string_view text, char replacement, std::string& out);
// How many bytes that decoding takes for the character whose first byte is `lead`, when `left`
// bytes follow it.
std::size_t Utf8CharSize(unsigned char lead, std::size_t left);

enum class TUtf16Order { None, LittleEndian, BigEndian };

// Whether a document's first bytes show it to be UTF-16: a byte-order mark (FF FE or FE FF,
// `mark_size` then 2), or a first '<' written in two bytes as a declared UTF-16 document begins
// (3C 00 or 00 3C, `mark_size` 0).
TUtf16Order DetectUtf16(std::string_view head, std::size_t& mark_size);

// Appends UTF-16 text as UTF-8. An unpaired surrogate becomes U+FFFD. Returns how many bytes were
// decoded: an odd last byte and a high surrogate at the end are left for the next piece.
std::size_t AppendUtf16AsUtf8(std::string_view bytes, TUtf16Order order, std::string& out);

// Encoding names that stand for UTF-16 (UTF-16, UTF-16LE, UTF-16BE, in upper case).
bool IsUtf16Name(std::string_view upper_case_name);

// For each byte offset 0 ... size of UTF-8 text that AppendUtf16AsUtf8 made, the offset of its
// character in the UTF-16 bytes it came from (counted from the first unit, after any mark).
std::vector<std::size_t> Utf16OffsetsOf(std::string_view utf8);

}  // namespace xml
