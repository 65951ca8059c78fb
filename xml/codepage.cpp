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

TUtf16Order DetectUtf16(std::string_view head, std::size_t& markSize) {
  markSize = 0;
  if (head.size() < 2) return TUtf16Order::None;
  const auto first = static_cast<unsigned char>(head[0]), second = static_cast<unsigned char>(head[1]);
  if (first == 0xFF && second == 0xFE) {
    markSize = 2;
    return TUtf16Order::LittleEndian;
  }
  if (first == 0xFE && second == 0xFF) {
    markSize = 2;
    return TUtf16Order::BigEndian;
  }
  if (first == '<' && second == 0) return TUtf16Order::LittleEndian;
  if (first == 0 && second == '<') return TUtf16Order::BigEndian;
  return TUtf16Order::None;
}

namespace {

constexpr std::uint32_t kReplacementCharacter = 0xFFFD;

bool IsHighSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::size_t AppendUtf16AsUtf8(std::string_view bytes, TUtf16Order order, std::string& out) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t units = bytes.size() / 2;
  const bool little = order == TUtf16Order::LittleEndian;
  auto unitAt = [&](std::size_t i) -> std::uint32_t {
    return little ? p[2 * i] | p[2 * i + 1] << 8 : p[2 * i] << 8 | p[2 * i + 1];
  };
  out.reserve(out.size() + units + units / 2);
  std::size_t i = 0;
  while (i < units) {
    std::uint32_t unit = unitAt(i);
    if (unit < 0x80) {
      out += static_cast<char>(unit);
      ++i;
    } else if (IsHighSurrogate(unit)) {
      if (i + 1 == units) break;
      std::uint32_t next = unitAt(i + 1);
      if (IsLowSurrogate(next)) {
        platform::AppendCodePointAsUtf8(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00), out);
        i += 2;
      } else {
        platform::AppendCodePointAsUtf8(kReplacementCharacter, out);
        ++i;
      }
    } else {
      platform::AppendCodePointAsUtf8(IsLowSurrogate(unit) ? kReplacementCharacter : unit, out);
      ++i;
    }
  }
  return 2 * i;
}

bool IsUtf16Name(std::string_view upperCaseName) {
  return upperCaseName == "UTF-16" || upperCaseName == "UTF-16LE" || upperCaseName == "UTF-16BE";
}

}  // namespace xml
