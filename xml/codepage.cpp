#include "xml/codepage.h"

namespace xml {

namespace {

// Code points of the bytes 80 to 9F hex; the unassigned bytes stand for themselves.
constexpr std::uint16_t kHighHalf[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int LeadingOnes(unsigned char byte) {
  int count = 0;
  while (count < 8 && (byte & (0x80 >> count))) ++count;
  return count;
}

}  // namespace

char CodePageByte(std::uint32_t codePoint, char replacement) {
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return static_cast<char>(codePoint);
  for (int i = 0; i < 32; ++i)
    if (kHighHalf[i] == codePoint) return static_cast<char>(0x80 + i);
  return replacement;
}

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
    out += CodePageByte(codePoint, replacement);
  }
}

void AppendCodePageAsUtf8(char byte, std::string& out) {
  auto b = static_cast<unsigned char>(byte);
  std::uint32_t codePoint = (b >= 0x80 && b < 0xA0) ? kHighHalf[b - 0x80] : b;
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | codePoint >> 6);
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | codePoint >> 12);
    out += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

std::string Utf8ToCodePage(std::string_view text, char replacement) {
  std::string out;
  out.reserve(text.size());
  AppendUtf8ToCodePage(text, replacement, out);
  return out;
}

}  // namespace xml
