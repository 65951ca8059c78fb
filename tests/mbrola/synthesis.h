#pragma once
// Driving the synthesizer library as its callers do, and measuring what it returns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/mbrola/mbrola.h"

namespace mbrola_test {

inline constexpr int kRate = 16000;

inline std::string VoicePath() { return std::string(LIVRAUD_BINARY_DIR) + "/share/audira/tarlatts/br4"; }

// Every sample readable now.
inline std::vector<short> ReadAll() {
  std::vector<short> all;
  short buffer[1000];
  for (int n; (n = read_MBR(buffer, 1000)) > 0;) all.insert(all.end(), buffer, buffer + n);
  return all;
}

// Writes phoneme lines, ends the utterance and reads all of it.
inline std::vector<short> Synthesize(std::string lines) {
  EXPECT_GE(write_MBR(lines.data()), 0) << lines;
  EXPECT_EQ(flush_MBR(), 0);
  return ReadAll();
}

// The number of samples a list of durations in ms makes.
inline std::size_t Samples(double milliseconds) { return std::size_t(std::llround(milliseconds * kRate / 1000)); }

// Pitch of samples [from, to) in Hz by autocorrelation (50-400 Hz, periods of at most half the
// stretch): the shortest period whose correlation comes near the best one, so that two periods
// are not taken for one. periodicity
// gets the normalised correlation at that period (1 = exactly periodic).
inline double Pitch(const std::vector<short>& s, std::size_t from, std::size_t to, double* periodicity = nullptr) {
  const std::size_t shortest = kRate / 400, longest = std::min<std::size_t>(kRate / 50, (to - from) / 2);
  std::vector<double> r(longest + 2, 0);
  for (std::size_t lag = shortest; lag <= longest + 1 && from + lag < to; ++lag) {
    double cross = 0, a = 0, b = 0;
    for (std::size_t i = from; i + lag < to; ++i) {
      cross += double(s[i]) * s[i + lag];
      a += double(s[i]) * s[i];
      b += double(s[i + lag]) * s[i + lag];
    }
    r[lag] = a > 0 && b > 0 ? cross / std::sqrt(a * b) : 0;
  }
  double best = *std::max_element(r.begin(), r.end());
  std::size_t chosen = 0;
  for (std::size_t lag = shortest + 1; lag <= longest && !chosen; ++lag)
    if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) chosen = lag;
  if (periodicity) *periodicity = chosen ? r[chosen] : 0;
  return chosen ? double(kRate) / double(chosen) : 0;
}

// A library with the voice br4 open, errors reported, at the voice's rate and volume.
class Library : public ::testing::Test {
 protected:
  void SetUp() override {
    setNoError_MBR(0);
    setFreq_MBR(0);
    setVolumeRatio_MBR(1.0f);
    std::string voice = VoicePath();
    ASSERT_EQ(init_MBR(voice.data()), 0) << voice;
  }
  void TearDown() override { close_MBR(); }
};

}  // namespace mbrola_test
