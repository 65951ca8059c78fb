/*
 * Rewrites strings in place and parses digit strings. The packing and deleting loops write at an
 * index that never passes the character being read, then cut off the leftover tail.
 */
#include "xml/xml_text.h"

#include "platform/strings.h"

namespace xml {

void TrimWhite(std::string& text) { text = platform::Trim(text, kWhite); }

void PackWhite(std::string& text, bool collapse) {
  std::size_t out = 0;
  bool after_white = false;
  for (char c : text) {
    bool white = IsWhite(c);
    if (white && collapse && after_white) continue;
    text[out++] = white ? ' ' : c;
    after_white = white;
  }
  text.resize(out);
}

void PackBlanks(std::string& text) {
  std::size_t out = 0;
  bool pending_blank = false;
  for (char c : text) {
    if (c == ' ') {
      // A blank is only noted here and written before the next other character, so leading and
      // trailing ones vanish: "  a  b " becomes "a b".
      pending_blank = out > 0;
      continue;
    }
    if (pending_blank) text[out++] = ' ';
    pending_blank = false;
    text[out++] = c;
  }
  text.resize(out);
}

void DeleteChars(std::string& text, std::string_view set) {
  std::size_t out = 0;
  for (char c : text)
    if (set.find(c) == std::string_view::npos) text[out++] = c;
  text.resize(out);
}

bool ParseNumber(std::string_view digits, int base, std::uint32_t& value) {
  if (digits.empty()) return false;
  std::uint64_t number = 0;
  for (char c : digits) {
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return false;
    number = number * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    // Checked after each digit, so the 64-bit product cannot overflow however long the input; on
    // failure value stays untouched.
    if (number > 0x7FFFFFFF) return false;
  }
  value = static_cast<std::uint32_t>(number);
  return true;
}

}  // namespace xml
