/*
 * Decodes UTF-8 one code point at a time and emits it as one or two UTF-16 units in the chosen
 * byte order, after an optional byte order mark. The input must be complete, valid UTF-8.
 */
#pragma once
// UTF-16 bytes of a UTF-8 text, for tests of documents written in UTF-16.
#include <string>
#include <string_view>

namespace talking {

inline std::string Utf16Bytes(std::string_view utf8, bool little_endian, bool mark) {
  std::string bytes;
  auto put = [&](char16_t unit) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    bytes += little_endian ? std::string{low, high} : std::string{high, low};
  };
  if (mark) put(0xFEFF);
  for (std::size_t at = 0; at < utf8.size();) {
    char32_t c = static_cast<unsigned char>(utf8[at]);
    const int size = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // Strips the length bits of the lead byte: C3 A9 keeps 3, then 3 << 6 | 0x29 gives 0xE9.
    if (size > 1) c &= 0x3Fu >> (size - 1);
    for (int i = 1; i < size; ++i) c = c << 6 | (static_cast<unsigned char>(utf8[at + i]) & 0x3F);
    at += static_cast<std::size_t>(size);
    if (c < 0x10000) {
      put(static_cast<char16_t>(c));
    } else {
      // U+1F600 becomes D83D DE00.
      put(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      put(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
  }
  return bytes;
}

}  // namespace talking
