/*
 * Serves a voice's units straight from a mapped file. Open copies the header and has Check walk
 * every unit record and mark once; the later lookups rely on that and do not test the file's
 * ranges again. Find's binary search needs the strict order that Check enforces. Units and info
 * lines point into the mapping, so they must not be used after Close or another Open.
 */
#include "platform/mbrola/voice.h"

#include <cstring>

namespace mbrola {

namespace {

// A name as stored: lower case, NUL-padded; false when it does not fit.
bool StoredName(std::string_view name, char (&out)[kNameSize]) {
  // A name of exactly kNameSize characters fits and is then stored without a closing NUL.
  if (name.empty() || name.size() > std::size_t(kNameSize)) return false;
  std::memset(out, 0, kNameSize);
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    out[i] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
  }
  return true;
}

// Orders by first name, then second. The padding takes part in the comparison, so "a" sorts before
// "ab".
int Compare(const TUnitRecord& r, const char (&first)[kNameSize], const char (&second)[kNameSize]) {
  int c = std::memcmp(r.first, first, kNameSize);
  return c != 0 ? c : std::memcmp(r.second, second, kNameSize);
}

// Bounded by kNameSize because a full-length name has no NUL to stop at.
std::string NameOf(const char (&name)[kNameSize]) { return std::string(name, strnlen(name, kNameSize)); }

}  // namespace

bool TVoice::Open(const std::string& path) {
  Close();
  if (!File.Open(path) || File.Size() < sizeof(THeader)) {
    File.Close();
    return false;
  }
  std::memcpy(&Header, File.Data(), sizeof Header);
  if (!Check()) {
    Close();
    return false;
  }
  return true;
}

void TVoice::Close() {
  File.Close();
  Header = THeader{};
}

bool TVoice::Check() const {
  const std::uint64_t size = File.Size();
  // Offsets must be multiples of 4 so that Unit can read the areas through typed pointers. In a
  // file of 1000 bytes, 100 two-byte samples at offset 800 just fit and 101 do not.
  auto area = [&](std::uint64_t offset, std::uint64_t count, std::uint64_t item) {
    return offset % 4 == 0 && offset + count * item <= size;
  };
  // The pitch limits are written as negated comparisons so that a NaN is refused too.
  if (std::memcmp(Header.magic, kVoiceMagic, sizeof kVoiceMagic) != 0 || Header.version != kVoiceVersion ||
      Header.sample_rate < 8000 || Header.sample_rate > 48000 || !(Header.natural_pitch >= 40.0f) ||
      !(Header.natural_pitch <= 400.0f) || !area(Header.units_offset, Header.unit_count, sizeof(TUnitRecord)) ||
      !area(Header.marks_offset, Header.mark_count, 4) || !area(Header.samples_offset, Header.sample_count, 2) ||
      !area(Header.info_offset, Header.info_size, 1))
    return false;
  for (std::size_t i = 0; i < Header.unit_count; ++i) {
    TUnitRecord r = Record(i);
    // These ranges must hold before Unit is called below, since its marks are read through them.
    if (std::uint64_t(r.sample_start) + r.sample_count > Header.sample_count ||
        std::uint64_t(r.mark_start) + r.mark_count > Header.mark_count || r.begin > r.boundary ||
        r.boundary > r.end || r.end > r.sample_count)
      return false;
    // Equal neighbours are refused as well, so each pair of names occurs once.
    if (i > 0 && Compare(Record(i - 1), r.first, r.second) >= 0) return false;
    TUnit unit = Unit(int(i));
    for (std::size_t m = 0; m < unit.mark_count; ++m) {
      // The voiced flag shares the word with the position and is masked off; positions must rise
      // strictly and stay inside the unit.
      std::uint32_t at = unit.marks[m] & ~kVoicedMark;
      if (at >= unit.sample_count || (m > 0 && at <= (unit.marks[m - 1] & ~kVoicedMark))) return false;
    }
  }
  return true;
}

TUnitRecord TVoice::Record(std::size_t index) const {
  TUnitRecord r;
  std::memcpy(&r, File.Data() + Header.units_offset + index * sizeof(TUnitRecord), sizeof r);
  return r;
}

// Gives -1 for a closed voice, a name that cannot be stored or a pair not found. Upper-case ASCII
// letters match as lower case.
int TVoice::Find(std::string_view first, std::string_view second) const {
  char a[kNameSize], b[kNameSize];
  if (!IsOpen() || !StoredName(first, a) || !StoredName(second, b)) return -1;
  std::size_t low = 0, high = Header.unit_count;
  // The range left is `low` up to but not including `high`. Of 3 units it tries 1 first, then 0 or
  // 2.
  while (low < high) {
    std::size_t mid = (low + high) / 2;
    int c = Compare(Record(mid), a, b);
    if (c == 0) return int(mid);
    if (c < 0)
      low = mid + 1;
    else
      high = mid;
  }
  return -1;
}

// The index is not checked, so it must come from Find or lie below the unit count.
TUnit TVoice::Unit(int index) const {
  TUnitRecord r = Record(std::size_t(index));
  TUnit unit;
  // The areas are 4-byte aligned inside a page-aligned mapping.
  unit.samples = reinterpret_cast<const std::int16_t*>(File.Data() + Header.samples_offset) + r.sample_start;
  unit.sample_count = r.sample_count;
  unit.marks = reinterpret_cast<const std::uint32_t*>(File.Data() + Header.marks_offset) + r.mark_start;
  unit.mark_count = r.mark_count;
  unit.begin = r.begin;
  unit.boundary = r.boundary;
  unit.end = r.end;
  return unit;
}

std::string TVoice::UnitName(int index) const {
  TUnitRecord r = Record(std::size_t(index));
  return NameOf(r.first) + "-" + NameOf(r.second);
}

// Past the last line the result is empty, just as for a blank line: of "a\nb", index 1 gives "b"
// and index 2 nothing.
std::string_view TVoice::InfoLine(int index) const {
  if (!IsOpen() || index < 0) return {};
  std::string_view info(reinterpret_cast<const char*>(File.Data() + Header.info_offset), Header.info_size);
  for (int i = 0; i < index; ++i) {
    std::size_t next = info.find('\n');
    if (next == std::string_view::npos) return {};
    info.remove_prefix(next + 1);
  }
  return info.substr(0, info.find('\n'));
}

}  // namespace mbrola
