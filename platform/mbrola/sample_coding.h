#pragma once
// 16-bit samples in the other encodings a caller may ask for: unsigned 8-bit, and the G.711
// telephone codes mu-law and A-law.
#include <cstdint>

namespace mbrola {

std::uint8_t ToLinear8(std::int16_t sample);
std::uint8_t ToMuLaw(std::int16_t sample);
std::uint8_t ToALaw(std::int16_t sample);

}  // namespace mbrola
