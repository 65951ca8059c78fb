#include "platform/cp1252.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

namespace platform {

namespace {

// Code points of the bytes 80 to 9F hex; the rest of the code page equals Latin-1.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The same pairs sorted by code point, for bisection.
constexpr auto kByCodePoint = [] {
  std::array<std::pair<char32_t, unsigned char>, 32> pairs{};
  for (std::size_t i = 0; i < pairs.size(); ++i)
    pairs[i] = {kHighControls[i], static_cast<unsigned char>(0x80 + i)};
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}();

bool IsUnassigned(unsigned char byte) {
  return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

// The index of the first byte with its high bit set in a word of bytes whose other bits are clear.
int FirstHighByte(std::uint64_t high) {
  return (std::endian::native == std::endian::little ? std::countr_zero(high) : std::countl_zero(high)) / 8;
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence at p (at most `left` bytes) and its code point;
// 0 when the bytes there do not form one.
int DecodeSequence(const unsigned char* p, std::size_t left, char32_t& code_point) {
  unsigned char c = p[0];
  int length;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
    code_point = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    code_point = c & 0x0F;
    if (c == 0xE0) low = 0xA0;   // overlong
    if (c == 0xED) high = 0x9F;  // surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    code_point = c & 0x07;
    if (c == 0xF0) low = 0x90;   // overlong
    if (c == 0xF4) high = 0x8F;  // beyond U+10FFFF
  } else {
    return 0;
  }
  if (left < static_cast<std::size_t>(length) || p[1] < low || p[1] > high) return 0;
  for (int i = 1; i < length; ++i) {
    if (!IsContinuation(p[i])) return 0;
    code_point = (code_point << 6) | (p[i] & 0x3F);
  }
  return length;
}

}  // namespace

char32_t Cp1252CodePoint(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte;
}

char Cp1252Byte(char32_t code_point, char replacement) {
  if (code_point < 0x80 || (code_point >= 0xA0 && code_point <= 0xFF)) return static_cast<char>(code_point);
  auto found = std::lower_bound(kByCodePoint.begin(), kByCodePoint.end(), code_point,
                                [](const auto& pair, char32_t wanted) { return pair.first < wanted; });
  return found != kByCodePoint.end() && found->first == code_point ? static_cast<char>(found->second)
                                                                  : replacement;
}

std::u32string Utf8CodePoints(std::string_view utf8) {
  std::u32string code_points;
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  for (std::size_t at = 0; at < utf8.size();) {
    char32_t code_point = bytes[at];
    const int length = code_point < 0x80 ? 1 : DecodeSequence(bytes + at, utf8.size() - at, code_point);
    code_points += length ? code_point : U'\xFFFD';
    at += length ? length : 1;
  }
  return code_points;
}

void AppendCodePointAsUtf8(std::uint32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

void AppendCp1252AsUtf8(std::string& out, unsigned char byte) { AppendCodePointAsUtf8(Cp1252CodePoint(byte), out); }

void AppendCp1252AsUtf8(std::string& out, unsigned char byte, char unassigned) {
  if (IsUnassigned(byte)) out += unassigned;
  else AppendCp1252AsUtf8(out, byte);
}

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (char c : text) AppendCp1252AsUtf8(out, static_cast<unsigned char>(c));
  return out;
}

std::string Cp1252ToUtf8(std::string_view text, char unassigned) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (char c : text) AppendCp1252AsUtf8(out, static_cast<unsigned char>(c), unassigned);
  return out;
}

namespace {

// Decodes UTF-8 into Windows-1252 as Utf8ToCp1252Into does; with `stop_at` given, it stops before
// the first sequence that is malformed, names a character the code page lacks or the soft
// hyphen, and sets *stop_at to where it stopped.
std::size_t DecodeCp1252(const char* utf8, std::size_t size, char* out, char replacement, bool* replaced,
                         std::size_t* stop_at) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  const auto* in = reinterpret_cast<const unsigned char*>(utf8);
  auto* bytes = reinterpret_cast<unsigned char*>(out);
  const bool in_place = utf8 == out;
  std::size_t read = 0, write = 0;
  while (read < size) {
    // Plain ASCII moves sixteen bytes at a time, or eight near the end: the block is stored whole
    // and the position moves past its ASCII start. In place, a block is stored only where the
    // store cannot reach bytes still to be decoded: either nothing has shrunk yet or write lags
    // read by a whole block.
    if (read + 16 <= size && (!in_place || read == write || read - write >= 16)) {
      std::uint64_t pair[2];
      std::memcpy(pair, in + read, 16);
      std::memcpy(bytes + write, pair, 16);
      const std::uint64_t high0 = pair[0] & kHighBits, high1 = pair[1] & kHighBits;
      const int ascii = high0 ? FirstHighByte(high0) : high1 ? 8 + FirstHighByte(high1) : 16;
      read += ascii;
      write += ascii;
      if (ascii == 16) continue;
    } else if (read + 8 <= size && (!in_place || read == write || read - write >= 8)) {
      std::uint64_t word;
      std::memcpy(&word, in + read, 8);
      std::memcpy(bytes + write, &word, 8);
      const std::uint64_t high = word & kHighBits;
      const int ascii = high ? FirstHighByte(high) : 8;
      read += ascii;
      write += ascii;
      if (ascii == 8) continue;
    }
    const unsigned char c = in[read];
    if (c < 0x80) {
      bytes[write++] = c;
      ++read;
      continue;
    }
    // Latin-1 letters, the common case in Portuguese text, map straight onto their byte.
    if (c == 0xC3 && read + 1 < size && IsContinuation(in[read + 1])) {
      bytes[write++] = static_cast<unsigned char>(0xC0 | (in[read + 1] & 0x3F));
      read += 2;
      continue;
    }
    char32_t code_point = 0;
    int length = DecodeSequence(in + read, size - read, code_point);
    const char byte = length == 0 ? replacement : Cp1252Byte(code_point, replacement);
    if (stop_at && (length == 0 || byte == replacement || code_point == 0xAD)) {
      *stop_at = read;
      return write;
    }
    if (byte == replacement && replaced) *replaced = true;
    bytes[write++] = static_cast<unsigned char>(byte);
    read += length == 0 ? 1 : static_cast<std::size_t>(length);
  }
  if (stop_at) *stop_at = size;
  return write;
}

}  // namespace

std::size_t Utf8ToCp1252Into(const char* utf8, std::size_t size, char* out, char replacement,
                             bool* replaced) {
  return DecodeCp1252(utf8, size, out, replacement, replaced, nullptr);
}

std::size_t Utf8ToCp1252Prefix(const char* utf8, std::size_t size, char* out, std::size_t& read) {
  return DecodeCp1252(utf8, size, out, '\0', nullptr, &read);
}

std::string Utf8ToCp1252(std::string_view utf8, char replacement) {
  std::string text(utf8.size(), '\0');
  text.resize(Utf8ToCp1252Into(utf8.data(), utf8.size(), text.data(), replacement));
  return text;
}

void ReplaceMalformedUtf8(char* text, std::size_t size, char replacement) {
  auto* bytes = reinterpret_cast<unsigned char*>(text);
  for (std::size_t i = 0; i < size;) {
    if (bytes[i] < 0x80) {
      ++i;
      continue;
    }
    char32_t code_point = 0;
    const int length = DecodeSequence(bytes + i, size - i, code_point);
    if (length == 0) {
      bytes[i++] = static_cast<unsigned char>(replacement);
    } else {
      i += static_cast<std::size_t>(length);
    }
  }
}

std::size_t IncompleteUtf8Tail(std::string_view text) {
  for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    auto c = static_cast<unsigned char>(text[text.size() - back]);
    if (IsContinuation(c)) continue;
    std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return back < length ? back : 0;
  }
  return 0;
}

char UpperChar1252(char c) {
  auto b = static_cast<unsigned char>(c);
  if (b >= 'a' && b <= 'z') return static_cast<char>(b - 32);
  if (b >= 0xE0 && b != 0xF7 && b != 0xFF) return static_cast<char>(b - 32);  // à..þ but ÷
  switch (b) {
    case 0x9A: return static_cast<char>(0x8A);  // š
    case 0x9C: return static_cast<char>(0x8C);  // œ
    case 0x9E: return static_cast<char>(0x8E);  // ž
    case 0xFF: return static_cast<char>(0x9F);  // ÿ
    default: return c;
  }
}

char LowerChar1252(char c) {
  auto b = static_cast<unsigned char>(c);
  if (b >= 'A' && b <= 'Z') return static_cast<char>(b + 32);
  if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<char>(b + 32);  // À..Þ but ×
  switch (b) {
    case 0x8A: return static_cast<char>(0x9A);
    case 0x8C: return static_cast<char>(0x9C);
    case 0x8E: return static_cast<char>(0x9E);
    case 0x9F: return static_cast<char>(0xFF);
    default: return c;
  }
}

std::string UpperCase1252(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperChar1252(c);
  return out;
}

std::string LowerCase1252(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = LowerChar1252(c);
  return out;
}

}  // namespace platform
