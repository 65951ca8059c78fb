#include "xml/codepage.h"

#include <cstdint>

#include "platform/cp1252.h"

namespace xml {

namespace {

int LeadingOnes(unsigned char byte) {
  int count = 0;
  while (count < 8 && (byte & (0x80 >> count))) ++count;
  return count;
}

}  // namespace

void AppendUtf8ToCodePage(std::string_view text, char replacement, std::string& out) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    const auto* plain = p;
    while (p < end && *p < 0x80) ++p;
    out.append(reinterpret_cast<const char*>(plain), static_cast<std::size_t>(p - plain));
    if (p == end) break;
    unsigned char lead = *p;
    std::size_t left = static_cast<std::size_t>(end - p) - 1;
    std::uint32_t codePoint;
    if ((lead & 0xE0) == 0xC0 && left >= 1) {
      codePoint = (std::uint32_t{lead} & 0x1F) << 6 | (p[1] & 0x3F);
      p += 2;
    } else if ((lead & 0xF0) == 0xE0 && left >= 2) {
      codePoint = (std::uint32_t{lead} & 0x0F) << 12 | (std::uint32_t{p[1]} & 0x3F) << 6 | (p[2] & 0x3F);
      p += 3;
    } else {
      int ones = LeadingOnes(lead);
      std::size_t skip = (ones >= 2 && ones <= 7) ? static_cast<std::size_t>(ones - 1) : 0;
      p += 1 + (skip < left ? skip : left);
      out += replacement;
      continue;
    }
    out += platform::Cp1252Byte(codePoint, replacement);
  }
}

std::string Utf8ToCodePage(std::string_view text, char replacement) {
  std::string out;
  out.reserve(text.size());
  AppendUtf8ToCodePage(text, replacement, out);
  return out;
}

}  // namespace xml
