// SMIL clock values read.
#include "talking/clock_value.h"

#include <charconv>
#include <vector>

#include "platform/strings.h"

namespace talking {
namespace {

// Turns a SMIL time into seconds, returning nothing for text that fits no accepted form. The
// trimmed text goes one of two ways: with a colon it is read as a clock of two or three parts,
// otherwise as a number with an optional metric. Both ways share the digit checks, which run
// before std::from_chars so that signs, exponents and stray characters are refused.
bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!platform::IsAsciiDigit(c)) return false;
  return true;
}

// Digits with an optional fraction ("12", "12.05").
std::optional<double> DecimalSeconds(std::string_view text) {
  std::size_t dot = text.find('.');
  // Without a dot, substr(0, npos) is the whole text; with one, both sides need digits, so "5."
  // and ".5" are refused.
  if (!AllDigits(text.substr(0, dot)) || (dot != std::string_view::npos && !AllDigits(text.substr(dot + 1))))
    return std::nullopt;
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// Two digits from 00 to 59.
std::optional<int> Sexagesimal(std::string_view text) {
  if (text.size() != 2 || !AllDigits(text) || text[0] > '5') return std::nullopt;
  return (text[0] - '0') * 10 + (text[1] - '0');
}

std::optional<double> ClockSeconds(std::string_view text) {
  std::vector<std::string_view> parts;
  for (std::size_t colon; (colon = text.find(':')) != std::string_view::npos; text.remove_prefix(colon + 1))
    parts.push_back(text.substr(0, colon));
  parts.push_back(text);
  if (parts.size() > 3) return std::nullopt;
  std::string_view seconds_text = parts.back();
  // DecimalSeconds alone would accept "75" or "3", so the whole seconds are checked apart: in
  // "02:03.5" this sees "03".
  std::optional<int> whole_seconds = Sexagesimal(seconds_text.substr(0, seconds_text.find('.')));
  std::optional<double> seconds = DecimalSeconds(seconds_text);
  // The caller has seen a colon, so there are at least two parts and the index cannot wrap.
  std::optional<int> minutes = Sexagesimal(parts[parts.size() - 2]);
  if (!whole_seconds || !seconds || !minutes) return std::nullopt;
  double hours = 0;
  if (parts.size() == 3) {
    if (!AllDigits(parts[0])) return std::nullopt;
    std::from_chars(parts[0].data(), parts[0].data() + parts[0].size(), hours);
  }
  return hours * 3600 + *minutes * 60 + *seconds;
}

std::optional<double> TimecountSeconds(std::string_view text) {
  struct TMetric {
    std::string_view Suffix;
    double Seconds;
  };
  // "min" and "ms" before "s", which ends them too.
  static constexpr TMetric kMetrics[] = {{"min", 60}, {"ms", 0.001}, {"h", 3600}, {"s", 1}};
  double scale = 1;
  for (const TMetric& metric : kMetrics)
    if (text.ends_with(metric.Suffix)) {
      text.remove_suffix(metric.Suffix.size());
      scale = metric.Seconds;
      break;
    }
  // Text without a metric keeps scale 1; "350ms" gives 350 * 0.001 = 0.35.
  std::optional<double> count = DecimalSeconds(text);
  if (!count) return std::nullopt;
  return *count * scale;
}

}  // namespace

std::optional<double> ClockValueSeconds(std::string_view text) {
  text = platform::Trim(text, platform::kWhiteSpace);
  return text.find(':') == std::string_view::npos ? TimecountSeconds(text) : ClockSeconds(text);
}

}  // namespace talking
