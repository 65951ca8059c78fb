// The sound outputs behind the wave output: choice by setting, ALSA, silent fallback, capture.
#include "platform/audio.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "console/console.h"
#include "platform/event_loop.h"

namespace {

// Block numbers in the order they were reported. It stands outside the fixture because the
// callback set in SetUp captures nothing.
std::vector<int> played_blocks;

class AudioOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    console::SelectConsoleBackEnd(console::TConsoleBackEnd::kHeadless);
    played_blocks.clear();
    platform::SetAudioBlockDone([](int block) { played_blocks.push_back(block); });
  }
  void TearDown() override {
    platform::AudioClose();
    platform::SetAudioBlockDone(nullptr);
  }
  // Pumps until every written block has been reported played (at most two seconds).
  void WaitPlayed(std::size_t count) {
    // Running out of time is not reported here; the caller's comparison of played_blocks then
    // fails. Events must be pumped meanwhile, or the reports would not be delivered.
    auto until = platform::Clock::now() + std::chrono::seconds(2);
    while (played_blocks.size() < count && platform::Clock::now() < until) platform::HandleEvents(10);
  }
};

TEST_F(AudioOutput, SettingFormsChooseTheOutput) {
  struct Case {
    std::string setting, output;
  };
  // The words and prefixes match in either case, and both file forms give the same "capture:"
  // name. Anything else is looked up as an ALSA device, by name or by description, and an unknown
  // one ends at the default.
  const Case cases[] = {
      {"arquivo:/tmp/x.wav", "capture:/tmp/x.wav"},
      {"ARQUIVO-REAL:/tmp/y.wav", "capture:/tmp/y.wav"},
      {"Silencio", "silent"},
      {"", "alsa:default"},
      {"NULL", "alsa:null"},  // ALSA's own device names match without regard to case
      {"Discard all samples (playback) or generate zero samples (capture)", "alsa:null"},
      {"no such card", "alsa:default"},
  };
  for (const Case& c : cases) {
    // No device is opened here; the output's name already follows from the setting.
    platform::AudioSelectOutput(c.setting);
    EXPECT_EQ(platform::AudioOutputName(), c.output) << c.setting;
  }
}

TEST_F(AudioOutput, AlsaDeviceReportsEveryBlockInOrder) {
  platform::AudioSelectOutput("null");
  ASSERT_EQ(platform::AudioOpen(11025, 8, 1), 0);
  EXPECT_EQ(platform::AudioOutputName(), "alsa:null");
  // One buffer serves all three writes, as only the numbers and their order are checked.
  std::vector<std::uint8_t> samples(8192, 128);
  for (int block = 1; block <= 3; ++block) ASSERT_EQ(platform::AudioWrite(block, samples.data(), samples.size()), 0);
  WaitPlayed(3);
  EXPECT_EQ(played_blocks, (std::vector<int>{1, 2, 3}));
}

TEST_F(AudioOutput, DropReportsQueuedBlocksBeforeReturning) {
  // In real time each block of 8192 bytes lasts about 0.74 s, so both are still pending when the
  // drop comes.
  platform::AudioSelectOutput("arquivo-real:/tmp/audio_drop_test.wav");
  ASSERT_EQ(platform::AudioOpen(11025, 8, 1), 0);
  std::vector<std::uint8_t> samples(8192, 128);
  platform::AudioWrite(1, samples.data(), samples.size());
  platform::AudioWrite(2, samples.data(), samples.size());
  platform::AudioDrop();
  // Compared without WaitPlayed: the reports have to arrive inside AudioDrop itself.
  EXPECT_EQ(played_blocks, (std::vector<int>{1, 2}));
  std::remove("/tmp/audio_drop_test.wav");
  std::remove("/tmp/audio_drop_test.wav.log");
}

TEST_F(AudioOutput, DefaultDeviceOrItsSilentStandInReportsBlocks) {
  // Without a sound card the silent output stands in and the program goes on.
  platform::AudioSelectOutput("");
  ASSERT_EQ(platform::AudioOpen(11025, 8, 1), 0);
  std::vector<std::uint8_t> samples(300, 128);
  // The number belongs to the caller and comes back unchanged; it need not start at 1.
  platform::AudioWrite(7, samples.data(), samples.size());
  WaitPlayed(1);
  EXPECT_EQ(played_blocks, std::vector<int>{7});
  EXPECT_EQ(platform::AudioOpen(11025, 24, 1), 32);  // formats a device cannot take
}

TEST_F(AudioOutput, CaptureStartsANewFileWhenTheFormatChanges) {
  const std::string path = "/tmp/audio_capture_test.wav";
  platform::AudioSelectOutput("arquivo:" + path);
  // A note is logged even before a device is open, so it becomes the first line of the log.
  platform::AudioNote("before");
  ASSERT_EQ(platform::AudioOpen(11025, 8, 1), 0);
  std::vector<std::uint8_t> samples(400, 100);
  platform::AudioWrite(1, samples.data(), samples.size());
  WaitPlayed(1);
  // Opened again without a close by the caller; the "close" between the two formats in the log
  // comes from AudioOpen.
  ASSERT_EQ(platform::AudioOpen(16000, 16, 1), 0);
  platform::AudioWrite(2, samples.data(), samples.size());
  WaitPlayed(2);
  // Adds the last "close" line, so it has to come before the log is read.
  platform::AudioClose();
  std::ifstream log(path + ".log");
  std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "note before\nopen 11025 8 1\nblock 1 400\nclose\nopen 16000 16 1\nblock 2 400\nclose\n");
  // Opened at the end, so tellg gives the size: a 44-byte header and 400 bytes of sound in each.
  // The second file has ".2" before its extension, while both formats share one log.
  std::ifstream first(path, std::ios::binary | std::ios::ate), second("/tmp/audio_capture_test.2.wav", std::ios::binary | std::ios::ate);
  EXPECT_EQ(static_cast<int>(first.tellg()), 444);
  EXPECT_EQ(static_cast<int>(second.tellg()), 444);
  for (const char* file : {"/tmp/audio_capture_test.wav", "/tmp/audio_capture_test.wav.log", "/tmp/audio_capture_test.2.wav"})
    std::remove(file);
}

}  // namespace
