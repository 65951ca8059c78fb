/*
 * Computes each output sample as a weighted sum of 32 input samples around its position, with
 * weights from a table chosen by the fraction of that position. ConvertRate gets the tables from
 * FilterFor, which builds them once for a pair of rates and keeps them in a static map shared by
 * later calls.
 */
#include "tools/voz/rate_conversion.h"

#include <cmath>
#include <map>
#include <numbers>
#include <numeric>
#include <utility>

namespace voz {

namespace {

constexpr int kHalfTaps = 16;

// Filter taps for every phase of one ratio: taps[phase][k] weighs the input sample at
// (integer position + k - kHalfTaps + 1).
struct TFilter {
  // Both rates divided by their greatest common factor: 22050 to 16000 gives up 320 and down 441.
  int up = 1, down = 1;
  std::vector<std::vector<float>> taps;
};

const TFilter& FilterFor(int from, int to) {
  static std::map<std::pair<int, int>, TFilter> filters;
  auto [it, added] = filters.try_emplace({from, to});
  TFilter& f = it->second;
  if (!added) return f;
  int common = std::gcd(from, to);
  f.up = to / common;
  f.down = from / common;
  // Cut-off at 45 % of the lower rate, in cycles per input sample.
  double cutoff = 0.45 * std::min(from, to) / double(from);
  f.taps.assign(std::size_t(f.up), std::vector<float>(2 * kHalfTaps));
  for (int phase = 0; phase < f.up; ++phase) {
    double fraction = double(phase) / f.up;
    for (int k = 0; k < 2 * kHalfTaps; ++k) {
      double t = (k - kHalfTaps + 1) - fraction;
      double sinc = t == 0 ? 2 * cutoff : std::sin(2 * std::numbers::pi * cutoff * t) / (std::numbers::pi * t);
      double window = 0.5 + 0.5 * std::cos(std::numbers::pi * t / kHalfTaps);
      f.taps[std::size_t(phase)][std::size_t(k)] = float(sinc * window);
    }
  }
  return f;
}

}  // namespace

std::vector<float> ConvertRate(const std::vector<std::int16_t>& samples, long first, long last,
                               int from, int to) {
  const TFilter& f = FilterFor(from, to);
  std::size_t count = last > first ? std::size_t(last - first) * std::size_t(f.up) / std::size_t(f.down) : 0;
  std::vector<float> out(count);
  for (std::size_t n = 0; n < count; ++n) {
    // Positions are counted in whole steps of 1/up, so no rounding error builds up: from 22050 to
    // 16000, n = 1 gives 441, one input sample on and phase 121.
    std::size_t scaled = n * std::size_t(f.down);
    long base = first + long(scaled / std::size_t(f.up));
    const std::vector<float>& taps = f.taps[scaled % std::size_t(f.up)];
    double sum = 0;
    for (int k = 0; k < 2 * kHalfTaps; ++k) {
      long at = base + k - kHalfTaps + 1;
      // Samples before first or from last on still count, so a cut-out range keeps its
      // surroundings at its edges.
      if (at >= 0 && at < long(samples.size())) sum += taps[std::size_t(k)] * samples[std::size_t(at)];
    }
    out[n] = float(sum / 32768.0);
  }
  return out;
}

}  // namespace voz
