#pragma once
// Sample-rate conversion by a windowed-sinc filter at any rational ratio (22050 -> 16000 Hz for
// the MBROLA-compatible voice), low-passed below the new rate's half.
#include <cstdint>
#include <vector>

namespace voz {

// Converts samples[first, last) from one rate to another (positions outside the samples read as
// silence); the result has (last - first) * to / from samples, scaled to -1..1.
std::vector<float> ConvertRate(const std::vector<std::int16_t>& samples, long first, long last,
                               int from, int to);

}  // namespace voz
