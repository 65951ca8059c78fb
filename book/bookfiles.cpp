#include "book/bookfiles.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <vector>

#include "book/lvvars.h"

namespace book {

namespace {

namespace fs = std::filesystem;

// Code points of the Windows-1252 bytes 80 to 9F hex; the five unassigned bytes stand for
// the code points of the same value.
constexpr char32_t HighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The Windows-1252 byte of a code point, or -1.
int ByteFor(char32_t codePoint) {
  if (codePoint <= 0xFF) {
    bool unassigned = codePoint == 0x81 || codePoint == 0x8D || codePoint == 0x8F || codePoint == 0x90 ||
                      codePoint == 0x9D;
    return codePoint < 0x80 || codePoint >= 0xA0 || unassigned ? static_cast<int>(codePoint) : -1;
  }
  // Sorted pairs of code point and byte for the rest of 80 to 9F hex.
  static const auto table = [] {
    std::array<std::pair<char32_t, int>, 32> pairs{};
    for (int i = 0; i < 32; ++i) pairs[i] = {HighControls[i], 0x80 + i};
    std::sort(pairs.begin(), pairs.end());
    return pairs;
  }();
  auto found = std::lower_bound(table.begin(), table.end(), std::pair<char32_t, int>{codePoint, 0});
  return found != table.end() && found->first == codePoint ? found->second : -1;
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence at p (at most `left` bytes) and its code point;
// 0 when the bytes there do not form one.
int DecodeSequence(const unsigned char* p, size_t left, char32_t& codePoint) {
  unsigned char c = p[0];
  int length;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
    codePoint = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    codePoint = c & 0x0F;
    if (c == 0xE0) low = 0xA0;   // overlong
    if (c == 0xED) high = 0x9F;  // surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    codePoint = c & 0x07;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (left < static_cast<size_t>(length) || p[1] < low || p[1] > high) return 0;
  for (int i = 1; i < length; ++i) {
    if (!IsContinuation(p[i])) return 0;
    codePoint = (codePoint << 6) | (p[i] & 0x3F);
  }
  return length;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A UTF-8 name with its ASCII and Latin-1 letters upper-cased, for matching names that
// differ only in letter case.
std::string FoldedName(const std::string& name) {
  std::string folded = name;
  for (size_t i = 0; i < folded.size(); ++i) {
    unsigned char c = folded[i];
    if (c >= 'a' && c <= 'z') {
      folded[i] = static_cast<char>(c - 32);
    } else if (c == 0xC3 && i + 1 < folded.size()) {
      unsigned char next = folded[i + 1];
      if (next >= 0xA0 && next <= 0xBE && next != 0xB7) folded[i + 1] = static_cast<char>(next - 32);
      ++i;
    }
  }
  return folded;
}

// The name in `folder` that equals `name` without regard to letter case, the first in byte order.
std::optional<std::string> NameIgnoringCase(const fs::path& folder, const std::string& name) {
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  if (error) return std::nullopt;
  const std::string wanted = FoldedName(name);
  std::optional<std::string> found;
  for (const fs::directory_entry& entry : entries) {
    std::string candidate = entry.path().filename().string();
    if (FoldedName(candidate) == wanted && (!found || candidate < *found)) found = candidate;
  }
  return found;
}

bool IsInside(const fs::path& root, const fs::path& path) {
  fs::path relative = path.lexically_relative(root);
  return !relative.empty() && *relative.begin() != "..";
}

// The segments of a reference, percent-decoded, with "." and ".." applied; nothing when the
// reference climbs above its starting folder or a segment cannot be a file name.
std::optional<std::vector<std::string>> SegmentsOf(const std::string& reference) {
  std::vector<std::string> segments;
  size_t start = 0;
  while (start <= reference.size()) {
    size_t end = reference.find_first_of("/\\", start);
    if (end == std::string::npos) end = reference.size();
    std::string segment = PercentDecode(std::string_view(reference).substr(start, end - start));
    start = end + 1;
    if (segment.empty() || segment == ".") continue;
    if (segment.find('/') != std::string::npos || segment.find('\0') != std::string::npos)
      return std::nullopt;
    if (segment == "..") {
      if (segments.empty()) return std::nullopt;
      segments.pop_back();
      continue;
    }
    segments.push_back(std::move(segment));
  }
  return segments;
}

}  // namespace

size_t Utf8ToWindows1252InPlace(char* text, size_t size, char unmappable) {
  auto* bytes = reinterpret_cast<unsigned char*>(text);
  size_t read = 0, write = 0;
  while (read < size) {
    unsigned char c = bytes[read];
    if (c < 0x80) {
      bytes[write++] = c;
      ++read;
      continue;
    }
    // Latin-1 letters, the common case in Portuguese text, map straight onto their byte.
    if (c == 0xC3 && read + 1 < size && IsContinuation(bytes[read + 1])) {
      bytes[write++] = static_cast<unsigned char>(0xC0 | (bytes[read + 1] & 0x3F));
      read += 2;
      continue;
    }
    char32_t codePoint = 0;
    int length = DecodeSequence(bytes + read, size - read, codePoint);
    if (length == 0) {
      bytes[write++] = static_cast<unsigned char>(unmappable);
      ++read;
      continue;
    }
    int byte = ByteFor(codePoint);
    bytes[write++] = byte < 0 ? static_cast<unsigned char>(unmappable) : static_cast<unsigned char>(byte);
    read += length;
  }
  return write;
}

void Utf8ToWindows1252InPlace(std::string& text, char unmappable) {
  text.resize(Utf8ToWindows1252InPlace(text.data(), text.size(), unmappable));
}

size_t IncompleteUtf8Tail(std::string_view text) {
  for (size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    auto c = static_cast<unsigned char>(text[text.size() - back]);
    if (IsContinuation(c)) continue;
    size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return back < length ? back : 0;
  }
  return 0;
}

std::string Utf8ToWindows1252(std::string text, char unmappable) {
  Utf8ToWindows1252InPlace(text, unmappable);
  return text;
}

std::string Windows1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    AppendUtf8(out, c >= 0x80 && c < 0xA0 ? HighControls[c - 0x80] : c);
  }
  return out;
}

std::string PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::optional<std::string> FindBookFile(const std::string& workFolder, std::string_view reference) {
  std::error_code error;
  const fs::path root = fs::canonical(workFolder, error);
  if (error) return std::nullopt;
  auto segments = SegmentsOf(Windows1252ToUtf8(reference));
  if (!segments || segments->empty()) return std::nullopt;

  fs::path current = root;
  for (const std::string& segment : *segments) {
    fs::path next = current / segment;
    if (!fs::exists(fs::symlink_status(next, error))) {
      auto name = NameIgnoringCase(current, segment);
      if (!name) return std::nullopt;
      next = current / *name;
    }
    current = fs::canonical(next, error);
    if (error || !IsInside(root, current)) return std::nullopt;
  }
  if (!fs::is_regular_file(current, error)) return std::nullopt;
  return current.string();
}

std::string WorkFolderReference(const std::string& path) {
  const std::string prefix = WorkFolder + "/";
  return path.compare(0, prefix.size(), prefix) == 0 ? path.substr(prefix.size()) : path;
}

std::optional<std::string> FindManifestFile(std::string_view href) {
  return FindBookFile(WorkFolder, FolderOf(WorkFolderReference(OpfPath)) + std::string(href));
}

}  // namespace book
