/*
 * Converts single samples by arithmetic: ToLinear8 keeps the high byte, while the telephone codes
 * pack a segment number above four bits of detail and flip bits with a mask that also carries the
 * sign.
 */
#include "platform/mbrola/sample_coding.h"

namespace mbrola {

namespace {

// The segment (0-7) of a magnitude: the first end at or above it, 8 when above all.
int Segment(int magnitude, const int (&ends)[8]) {
  for (int i = 0; i < 8; ++i)
    if (magnitude <= ends[i]) return i;
  return 8;
}

}  // namespace

std::uint8_t ToLinear8(std::int16_t sample) { return std::uint8_t((sample >> 8) + 128); }

std::uint8_t ToMuLaw(std::int16_t sample) {
  static const int kEnds[8] = {0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF, 0x1FFF};
  int value = sample >> 2;
  int mask = 0xFF;
  if (value < 0) {
    value = -value;
    mask = 0x7F;
  }
  if (value > 8159) value = 8159;
  value += 0x21;
  int segment = Segment(value, kEnds);
  if (segment >= 8) return std::uint8_t(0x7F ^ mask);
  // Sample 1000 gives 250, with the bias 283, segment 3 and detail 1: 0x31, flipped to 0xCE.
  return std::uint8_t(((segment << 4) | ((value >> (segment + 1)) & 0x0F)) ^ mask);
}

std::uint8_t ToALaw(std::int16_t sample) {
  static const int kEnds[8] = {0x1F, 0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF};
  int value = sample >> 3;
  int mask = 0xD5;
  if (value < 0) {
    // The extra 1 makes -4096 become 4095, which still fits the last segment.
    value = -value - 1;
    mask = 0x55;
  }
  int segment = Segment(value, kEnds);
  if (segment >= 8) return std::uint8_t(0x7F ^ mask);
  int code = segment << 4;
  code |= segment < 2 ? (value >> 1) & 0x0F : (value >> segment) & 0x0F;
  return std::uint8_t(code ^ mask);
}

}  // namespace mbrola
