#pragma once
// Faster speech at an unchanged pitch: every other pitch period of 8-bit mono speech is dropped.
#include <cstdint>

namespace sound {

// Shortens 8-bit (or 16-bit, turned into 8-bit) mono speech in place by dropping every other
// pitch period; returns the new length. length is at most 8192.
int CompressPeriods(std::uint8_t* buffer, int length, int bits, int rate);

}  // namespace sound
