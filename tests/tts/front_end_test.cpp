/*
 * Checks that a speech rate becomes a duration factor of (12 - rate) / 15 and a pitch setting a
 * factor of (pitch + 11) / 11: rate 3 gives 0.6, pitch -5 gives 6/11.
 */
#include <gtest/gtest.h>

#include "tts/front_end.h"

namespace {

TEST(FrontEnd, VoiceFactorsOfTheRateAndPitchSettings) {
  const struct { int rate, pitch; double duration, pitchFactor; } cases[] = {
      {0, 0, 0.8, 1.0},          {3, 11, 0.6, 2.0},          {-3, -5, 1.0, 6.0 / 11},
      {10, -10, 2.0 / 15, 1.0 / 11}, {11, -11, 1.0 / 15, 0.0},
  };
  for (const auto& c : cases) {
    const tts::TVoiceFactors factors = tts::VoiceFactorsOf(c.rate, c.pitch);
    EXPECT_NEAR(factors.Duration, c.duration, 1e-12) << c.rate;
    EXPECT_NEAR(factors.Pitch, c.pitchFactor, 1e-12) << c.pitch;
  }
}

}  // namespace
