#include "speech/tones.h"

#include "tests/sound/capture_fixture.h"
#include "console/message_pump.h"

namespace speech_test {

using namespace sound_test;  // the capture fixture the speech tests build on
namespace {

class Tones : public CaptureTest {
 protected:
  void TearDown() override {
    speech::StopTone();
    CaptureTest::TearDown();
  }
};

TEST_F(Tones, SquareWaveOfJustUnderOneSecondEndingOnTheMiddleLevel) {
  StartCapture();
  speech::StartTone(800);
  console::Pause(20);
  speech::StopTone();
  EXPECT_EQ(Logged("note tone "), std::vector<std::string>{"800"});
  std::vector<std::uint8_t> played = Captured();
  // Cycles start at k * 11025 / 800; the first past 10981 - 13 is 10969.
  ASSERT_GE(played.size(), 10970u);
  EXPECT_EQ(played[10968], 128);
  EXPECT_EQ(played[10967], 160);
  EXPECT_EQ(played[10969], 96);  // the second pass follows at once
  // P = 13: cycles start at k * 11025 / 800 and hold 6 low then high samples.
  ASSERT_GE(played.size(), 28u);
  std::vector<std::uint8_t> expected = {96, 96, 96, 96, 96, 96, 160, 160, 160, 160, 160, 160, 160,
                                        96, 96, 96, 96, 96, 96, 160, 160, 160, 160, 160, 160, 160, 160};
  EXPECT_EQ(std::vector<std::uint8_t>(played.begin(), played.begin() + 27), expected);
  EXPECT_EQ(sound::QueuedBlocks, 0);
}

TEST_F(Tones, ToneKeepsSoundingUntilStopped) {
  StartCapture(true);
  speech::StartTone(400);
  console::Pause(1300);  // longer than one pass of the wave
  EXPECT_GT(sound::QueuedBlocks, 0);
  speech::StopTone();
  EXPECT_EQ(sound::QueuedBlocks, 0);
  // One pass ends at the first cycle start past 10981 - 27: 10969 (cycle 398).
  std::vector<int> blocks = BlockLengths();
  ASSERT_GE(blocks.size(), 2u);
  EXPECT_EQ(blocks[0] + blocks[1], 10969);
}

}  // namespace
}  // namespace speech_test
