#pragma once
// Windows-1252, the code page of all text inside the program: its table, letter case inside it,
// and the conversions to and from UTF-8 at the program's edges.
//
// The five bytes the code page leaves unassigned (81, 8D, 8F, 90 and 9D hex) stand for the C1
// controls of the same value, so that every byte survives a round trip through UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The code point of a byte.
char32_t Cp1252CodePoint(unsigned char byte);
// The byte of a code point, or `replacement` when the code page has none.
char Cp1252Byte(char32_t code_point, char replacement = '?');

// Appends the UTF-8 form of a code point (at most U+10FFFF).
void AppendCodePointAsUtf8(std::uint32_t code_point, std::string& out);
// The code points of UTF-8 text; a byte that begins no well-formed sequence is U+FFFD.
std::u32string Utf8CodePoints(std::string_view utf8);
// The UTF-8 form of Windows-1252 text.
void AppendCp1252AsUtf8(std::string& out, unsigned char byte);
std::string Cp1252ToUtf8(std::string_view text);
// The same for text bound for a terminal, which may act on C1 controls: the unassigned bytes
// become `unassigned` instead.
void AppendCp1252AsUtf8(std::string& out, unsigned char byte, char unassigned);
std::string Cp1252ToUtf8(std::string_view text, char unassigned);

// Decodes UTF-8 into Windows-1252. Each byte that is not part of a well-formed sequence
// (overlong forms, surrogates and cut-off sequences included) becomes `replacement`, and so does
// each character the code page lacks.
std::string Utf8ToCp1252(std::string_view utf8, char replacement = '?');
// The same into `out`, which has room for `size` bytes and may be `utf8` itself: the text never
// grows. Returns the decoded size; `replaced`, when given, is set once `replacement` is written.
std::size_t Utf8ToCp1252Into(const char* utf8, std::size_t size, char* out, char replacement = '?',
                             bool* replaced = nullptr);
// Decodes the start of `utf8` into `out` (room for `size` bytes, not `utf8` itself) up to the
// first sequence that is malformed, names a character the code page lacks or the soft hyphen;
// returns the decoded size and sets `read` to where decoding stopped.
std::size_t Utf8ToCp1252Prefix(const char* utf8, std::size_t size, char* out, std::size_t& read);
// Keeps well-formed UTF-8 as it is and turns each byte that is not part of a well-formed sequence
// into `replacement`, in place.
void ReplaceMalformedUtf8(char* bytes, std::size_t size, char replacement = '?');
// How many bytes at the end of `text` begin a UTF-8 sequence that is not complete yet, so that
// text read piece by piece can keep them for the next piece.
std::size_t IncompleteUtf8Tail(std::string_view text);

// Letter case inside the code page, accented letters included (à <-> À, š <-> Š, ÿ <-> Ÿ).
char UpperChar1252(char c);
char LowerChar1252(char c);
std::string UpperCase1252(std::string_view text);
std::string LowerCase1252(std::string_view text);

}  // namespace platform
