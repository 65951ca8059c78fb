/*
 * Trims by narrowing a view, without copying, and changes letter case in a copy, byte by byte.
 */
#include "platform/strings.h"

namespace platform {

std::string_view Trim(std::string_view text, std::string_view blanks) {
  std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return text.substr(text.size());
  // For "  ab " with blanks " ", first is 2 and the last kept index 3, so the length is 2.
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string AsciiUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = AsciiUpper(c);
  return upper;
}

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = AsciiLower(c);
  return lower;
}

}  // namespace platform
