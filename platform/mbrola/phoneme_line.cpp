/*
 * Splits a line into blank-separated fields and turns them into a phone, a flush or a refusal.
 * Past the checks for an empty line and '#', the kind is set to Malformed first and becomes Phone
 * only at the end, so each early return in between already carries the refusal.
 */
#include "platform/mbrola/phoneme_line.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace mbrola {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The fields are views into the caller's text and live no longer than it.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

// A finite decimal number and nothing else.
bool ReadNumber(std::string_view text, double& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Reading stops at the first character that does not fit, so the end must be compared to refuse
  // "12ms"; "inf" and "nan" do read, hence the last test.
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

}  // namespace

TPhonemeLine ReadPhonemeLine(std::string_view line) {
  line = line.substr(0, line.find(';'));
  std::vector<std::string_view> fields = Fields(line);
  TPhonemeLine result;
  if (fields.empty()) return result;
  if (fields[0] == "#") {
    result.kind = fields.size() == 1 ? TLineKind::Flush : TLineKind::Malformed;
    return result;
  }
  result.kind = TLineKind::Malformed;
  TPhone& phone = result.phone;
  // Name, duration and whole pairs make an even count: "a 100 50 120" has 4 fields, while "a 100
  // 50" has 3 and is refused.
  if (fields.size() < 2 || fields.size() % 2 != 0 || !ReadNumber(fields[1], phone.duration) || phone.duration < 0 ||
      phone.duration > kLongestPhone)
    return result;
  for (std::size_t i = 2; i < fields.size(); i += 2) {
    TPitchPoint point{};
    if (!ReadNumber(fields[i], point.position) || !ReadNumber(fields[i + 1], point.hertz) || point.position < 0 ||
        point.position > 100 || point.hertz <= 0)
      return result;
    phone.pitch.push_back(point);
  }
  phone.name = std::string(fields[0]);
  result.kind = TLineKind::Phone;
  return result;
}

}  // namespace mbrola
