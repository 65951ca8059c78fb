#pragma once
// Reader of one MBROLA phoneme line: "name duration [position pitch]*", where ';' starts a
// comment, a line of only blanks and comment says nothing and '#' ends the utterance.
#include <string_view>

#include "platform/mbrola/phone.h"

namespace mbrola {

enum class TLineKind { Nothing, Phone, Flush, Malformed };

struct TPhonemeLine {
  TLineKind kind = TLineKind::Nothing;
  TPhone phone;  // when kind is Phone
};

// Malformed: a name without a duration, a number that does not read whole, a duration below 0 or
// above kLongestPhone, a position outside 0..100, a pitch not above 0, or a position without its
// pitch.
inline constexpr double kLongestPhone = 60000;  // ms
TPhonemeLine ReadPhonemeLine(std::string_view line);

}  // namespace mbrola
