/*
 * Turns document bytes into the forms the reader works with, in two directions: UTF-8 into
 * code-page bytes, and UTF-16 into UTF-8. The UTF-8 side takes the size of each sequence from its
 * lead byte, builds the code point and looks it up in the code page. The UTF-16 side detects the
 * byte order, converts unit by unit and reports how much it consumed, so a caller can feed a text
 * in pieces. A separate map leads from the UTF-8 bytes back to UTF-16 offsets.
 */
#include "xml/codepage.h"

#include <algorithm>
#include <cstdint>

#include "platform/cp1252.h"

namespace xml {

namespace {

// Counts the set bits from the top of the byte down to the first clear one: 0x80 gives 1, 0xF0
// gives 4, 0xFF gives 8.
int LeadingOnes(unsigned char byte) {
  int count = 0;
  while (count < 8 && (byte & (0x80 >> count))) ++count;
  return count;
}

}  // namespace

// Two- and three-byte sequences take their continuation bytes unexamined; any other byte of 128
// or more takes the bytes its leading ones announce, as far as the text goes.
std::size_t Utf8CharSize(unsigned char lead, std::size_t left) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0 && left >= 1) return 2;
  if ((lead & 0xF0) == 0xE0 && left >= 2) return 3;
  int ones = LeadingOnes(lead);
  // A stray continuation byte (one leading one) and 0xFF (eight) announce nothing and are passed
  // alone. 0xF0 announces three more bytes, but with one byte left the result is 2, so the scan
  // cannot run past the text.
  std::size_t skip = (ones >= 2 && ones <= 7) ? static_cast<std::size_t>(ones - 1) : 0;
  return 1 + (skip < left ? skip : left);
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
    const std::size_t size = Utf8CharSize(lead, static_cast<std::size_t>(end - p) - 1);
    std::uint32_t code_point;
    // The size is tested along with the lead, because a sequence cut off by the end of the text
    // comes back shorter and must yield one replacement instead of reading missing bytes.
    if ((lead & 0xE0) == 0xC0 && size == 2) {
      code_point = (std::uint32_t{lead} & 0x1F) << 6 | (p[1] & 0x3F);
    } else if ((lead & 0xF0) == 0xE0 && size == 3) {
      // E2 82 AC gives 0x2000 | 0x80 | 0x2C = 0x20AC, the euro sign.
      code_point = (std::uint32_t{lead} & 0x0F) << 12 | (std::uint32_t{p[1]} & 0x3F) << 6 | (p[2] & 0x3F);
    } else {
      p += size;
      out += replacement;
      continue;
    }
    p += size;
    out += platform::Cp1252Byte(code_point, replacement);
  }
}

std::string Utf8ToCodePage(std::string_view text, char replacement) {
  std::string out;
  out.reserve(text.size());
  AppendUtf8ToCodePage(text, replacement, out);
  return out;
}

TUtf16Order DetectUtf16(std::string_view head, std::size_t& mark_size) {
  mark_size = 0;
  if (head.size() < 2) return TUtf16Order::None;
  const auto first = static_cast<unsigned char>(head[0]), second = static_cast<unsigned char>(head[1]);
  if (first == 0xFF && second == 0xFE) {
    mark_size = 2;
    return TUtf16Order::LittleEndian;
  }
  if (first == 0xFE && second == 0xFF) {
    mark_size = 2;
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
  auto unit_at = [&](std::size_t i) -> std::uint32_t {
    return little ? p[2 * i] | p[2 * i + 1] << 8 : p[2 * i] << 8 | p[2 * i + 1];
  };
  out.reserve(out.size() + units + units / 2);
  std::size_t i = 0;
  while (i < units) {
    std::uint32_t unit = unit_at(i);
    if (unit < 0x80) {
      out += static_cast<char>(unit);
      ++i;
    } else if (IsHighSurrogate(unit)) {
      // Leaving the loop here keeps this unit out of the returned count, so its low half can
      // arrive with the next piece.
      if (i + 1 == units) break;
      std::uint32_t next = unit_at(i + 1);
      if (IsLowSurrogate(next)) {
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        platform::AppendCodePointAsUtf8(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00), out);
        i += 2;
      } else {
        platform::AppendCodePointAsUtf8(kReplacementCharacter, out);
        // One unit is passed, not two: the unit after the lone surrogate is decoded on its own.
        ++i;
      }
    } else {
      platform::AppendCodePointAsUtf8(IsLowSurrogate(unit) ? kReplacementCharacter : unit, out);
      ++i;
    }
  }
  return 2 * i;
}

std::vector<std::size_t> Utf16OffsetsOf(std::string_view utf8) {
  std::vector<std::size_t> offsets;
  offsets.reserve(utf8.size() + 1);
  std::size_t units = 0;
  for (std::size_t at = 0; at < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    std::size_t size = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    size = std::min(size, utf8.size() - at);
    // Each byte of a character gets the offset where the character begins: the bytes C3 A9 61 give
    // 0, 0, 2 and the closing entry 4.
    offsets.insert(offsets.end(), size, 2 * units);
    // A four-byte character came from a surrogate pair, hence two units.
    units += size == 4 ? 2 : 1;
    at += size;
  }
  offsets.push_back(2 * units);
  return offsets;
}

bool IsUtf16Name(std::string_view upper_case_name) {
  return upper_case_name == "UTF-16" || upper_case_name == "UTF-16LE" || upper_case_name == "UTF-16BE";
}

}  // namespace xml
