#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/mbrola/synthesis.h"

namespace {

using mbrola_test::Library;
using mbrola_test::Pitch;
using mbrola_test::Samples;
using mbrola_test::Synthesize;

TEST_F(Library, OutputLastsTheSumOfTheDurations) {
  const std::pair<const char*, double> cases[] = {
      {"_ 100\na 120 50 130\n_ 80\n", 300},
      {"_ 120 50 128\nk 68 50 128\no 78\nm 60\ne 110 80 136\nw 63 50 128\n_ 360 50 128\n", 859},
      {"p 80\na 200 0 90 100 250\n", 280},                  // no silence around
      {"_ 10\ns 5\ni 7 50 300\n_ 3\n", 25},                  // phones shorter than a period
      {"a 2000 50 100\n", 2000},                             // far longer than any unit
      {"a 33.3 50 150\ne 33.3\ni 33.4 50 150\n", 100},       // fractions of a millisecond
      {"_ 100\nz 90 50 120\nu 150 50 60\n#\n_ 50\nrr 90\na 170 50 340\n_ 80\n", 730},  // two utterances
  };
  for (const auto& [lines, milliseconds] : cases) {
    std::vector<short> samples = Synthesize(lines);
    EXPECT_LE(std::abs(long(samples.size()) - long(Samples(milliseconds))), 1) << lines;
  }
}

// Where voicing starts and stops in a row of voiceless fricatives and vowels at 120 Hz: each
// vowel must sound where its phone lies.
TEST_F(Library, PhonesKeepTheirPlaceInTime) {
  std::vector<short> s = Synthesize(
      "_ 200\ns 150 50 120\na 200 50 120\nf 150 50 120\na 200 50 120\nx 150 50 120\nu 200 50 120\n_ 200\n");
  ASSERT_EQ(s.size(), Samples(1450));
  const std::size_t step = Samples(2.5), half = Samples(15);
  std::vector<double> changes;  // ms where voicing turns on or off
  bool voiced = false;
  for (std::size_t at = half; at + half < s.size(); at += step) {
    double periodicity = 0, hertz = Pitch(s, at - half, at + half, &periodicity);
    bool now = periodicity > 0.8 && std::abs(hertz - 120) < 24;
    if (now != voiced) changes.push_back(double(at) * 1000 / mbrola_test::kRate);
    voiced = now;
  }
  const std::vector<double> expected = {350, 550, 700, 900, 1050, 1250};
  ASSERT_EQ(changes.size(), expected.size());
  // One pitch period (8.3 ms) and the part of the measuring window that lies across a boundary.
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(changes[i], expected[i], 15.0) << i;
}

TEST_F(Library, PitchFollowsTheTargets) {
  struct Case {
    const char* lines;
    double from_ms, to_ms, hertz;
  };
  const Case cases[] = {
      {"_ 50\na 300 50 100\n_ 50\n", 150, 250, 100},
      {"_ 50\na 300 50 150\n_ 50\n", 150, 250, 150},
      {"_ 50\na 300 50 240\n_ 50\n", 150, 250, 240},
      {"_ 50\no 300 50 70\n_ 50\n", 130, 270, 70},
      // A line from 100 to 200 Hz across the phone.
      {"_ 50\na 400 0 100 100 200\n_ 50\n", 70, 130, 112.5},
      {"_ 50\na 400 0 100 100 200\n_ 50\n", 350, 410, 182.5},
      // A phone without a target lies on the line between its neighbours' targets.
      {"_ 50\na 200 50 100\ne 200\na 200 50 200\n_ 50\n", 330, 370, 150},
      // Before the first target and after the last the pitch stays level.
      {"_ 50\ni 200\na 200 50 180\nu 200\n_ 50\n", 80, 200, 180},
      {"_ 50\ni 200\na 200 50 180\nu 200\n_ 50\n", 500, 620, 180},
  };
  for (const Case& c : cases) {
    std::vector<short> s = Synthesize(c.lines);
    EXPECT_NEAR(Pitch(s, Samples(c.from_ms), Samples(c.to_ms)), c.hertz, c.hertz * 0.04)
        << c.lines << " " << c.from_ms << "-" << c.to_ms << " ms";
  }
}

}  // namespace
