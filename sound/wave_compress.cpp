#include "sound/wave_compress.h"

#include <cstdlib>
#include <cstring>

namespace sound {
namespace {

// Position of the largest sample in first..last (the first of equal ones), last kept inside
// the buffer.
int PeakOf(const std::uint8_t* buffer, int length, int first, int last) {
  if (last >= length) last = length - 1;
  int peak = first;
  for (int i = first + 1; i <= last; ++i)
    if (buffer[i] > buffer[peak]) peak = i;
  return peak;
}

}  // namespace

int CompressPeriods(std::uint8_t* buffer, int length, int bits, int rate) {
  if (bits == 16) {
    for (int i = 0; i < length / 2; ++i) buffer[i] = buffer[2 * i + 1] ^ 0x80;
    length /= 2;
  }
  if (length < 1000) return length;
  // Search start, step (shortest pitch period) and search window, in samples.
  int first = 800, step = 320, window = 200;
  if (rate == 11025) {
    first = 200;
    step = 80;
    window = 50;
  }
  int src = PeakOf(buffer, length, first, first + step + window);
  int dst = src;
  while (src < length - 2 * (step + window)) {
    int a = PeakOf(buffer, length, src + step, src + step + window);
    int b = PeakOf(buffer, length, a + step, a + step + window);
    std::memmove(buffer + dst, buffer + a, b - a + 1);
    dst += b - a + 1;
    src = b;
  }
  // Finish the period in progress up to the next sample near the middle level.
  while (src < length && std::abs(buffer[src] - 128) > 20) buffer[dst++] = buffer[src++];
  return dst;
}

}  // namespace sound
