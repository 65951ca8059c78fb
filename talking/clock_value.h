#pragma once
// SMIL clock values, the times of media overlays and of their durations: a full clock
// ("1:02:03.5", any number of hours), a partial clock ("02:03.5") or a timecount with an optional
// metric ("3.5", "3.5s", "1.2h", "2min", "350ms"). Minutes and seconds of a clock are two digits
// up to 59.
#include <optional>
#include <string_view>

namespace talking {

// Seconds of the clock value, blanks around it allowed; nothing when it is none.
std::optional<double> ClockValueSeconds(std::string_view text);

}  // namespace talking
