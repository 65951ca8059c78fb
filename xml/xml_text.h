#pragma once
// Character classes and small text operations of the XML reader.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace xml {

// White space: tab, line feed, carriage return and blank.
inline constexpr std::string_view kWhite = " \t\n\r";
inline bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// ':', letters, '_' and the code page's letters (bytes 192-255 without 215 and 247).
inline bool IsNameStart(char c) {
  auto b = static_cast<unsigned char>(c);
  return b == ':' || b == '_' || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
         (b >= 192 && b != 215 && b != 247);
}

// The zero-terminated text at `pos` begins with `literal`.
inline bool StartsWith(const char* pos, const char* literal) {
  return std::strncmp(pos, literal, std::strlen(literal)) == 0;
}
// The last character before the terminating zero of the text that `pos` stands in.
inline const char* LastCharacter(const char* pos) { return pos + std::strlen(pos) - 1; }

// Removes white space from both ends.
void TrimWhite(std::string& text);
// Turns every white-space character into a blank; with collapse, each run into one blank.
void PackWhite(std::string& text, bool collapse);
// Removes blanks from both ends and collapses each run of blanks into one.
void PackBlanks(std::string& text);
// Deletes every character that appears in `set`.
void DeleteChars(std::string& text, std::string_view set);
inline void DeleteWhite(std::string& text) { DeleteChars(text, kWhite); }

// The number written by `digits` in base 10 or 16; false when they do not form one. Character
// references have their own rule (hex digits, no sign, at most 7FFFFFFF hex), hence not the
// settings' whole-number reader.
bool ParseNumber(std::string_view digits, int base, std::uint32_t& value);

}  // namespace xml
