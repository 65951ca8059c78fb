#pragma once
// Small text helpers every folder shares: trimming, whole numbers read from settings and data
// files, ASCII digits and letter case, percent-decoding.
#include <charconv>
#include <concepts>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Sets of characters for Trim.
inline constexpr std::string_view kBlankAndTab = " \t";
inline constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";  // std::isspace in the C locale
inline constexpr char kControlCodes[] =
    "\0\1\2\3\4\5\6\7\10\11\12\13\14\15\16\17\20\21\22\23\24\25\26\27\30\31\32\33\34\35\36\37 \177";
// Every code from 0 to 32: the control characters below the blank, and the blank.
inline constexpr std::string_view kControlsAndBlank{kControlCodes, 33};
// The same and 127 (DEL): every control character of ASCII, and the blank.
inline constexpr std::string_view kControlsBlankAndDelete{kControlCodes, 34};

// What is left of text once every character of `blanks` is removed from both ends. The result
// views text (an empty result views its end), so it lives only as long as text does.
std::string_view Trim(std::string_view text, std::string_view blanks);

// The whole of text as a decimal number: digits after an optional '+' or '-' (only '+' for an
// unsigned type), nothing else, not even blanks; nothing when the text is not such a number or
// the number does not fit the type.
template <std::integral Number = int>
std::optional<Number> ParseWholeNumber(std::string_view text) {
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  Number value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// 0-9.
inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// A letter of Windows-1252 text as speech and editing take words: A-Z, a-z or any byte from 128 on.
inline bool IsLetterOrHighByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b >= 128;
}

// a-z become A-Z (and A-Z become a-z); every other byte, accented letters included, stays as it is.
inline char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
std::string AsciiUpper(std::string_view text);
inline char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
std::string AsciiLower(std::string_view text);

// "%41" -> "A"; a '%' not followed by two hex digits stays as it is.
std::string PercentDecode(std::string_view text);

}  // namespace platform
