/*
 * Feeds PCM to two kinds of sink and checks what comes out. The device sink runs on the capture
 * output, so its format is read back from the "open " lines of the log; the file sink is judged by
 * the wave file on disk before and after Finish. The speed switches are globals of the sound
 * module, which the device tests set and TearDown clears again.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/wave_header.h"
#include "sound/device_sink.h"
#include "sound/wave.h"
#include "sound/wave_file_sink.h"
#include "tests/sound/capture_fixture.h"

namespace sound_test {
namespace {

using TSpeed = sound::TDeviceSink::TSpeed;

class DeviceSink : public CaptureTest {
 protected:
  void SetUp() override { StartCapture(); }
  void TearDown() override {
    sound::FastPlayback = sound::CompressPlayback = false;
    CaptureTest::TearDown();
  }
};

// A voice that sets its own speed is played as recorded, and the switches are left as they were.
TEST_F(DeviceSink, TheSpeedSwitchesApplyOnlyToASinkThatPlaysAsSet) {
  struct Case {
    TSpeed speed;
    bool fast, compress;
    std::string opened;
  };
  // Fast play raises 11000 to 11000 * 3 / 2 = 16500 and keeps 16 bits; compressing keeps the rate
  // but opens the device with 8 bits. With kAsRecorded both switches are on and neither shows.
  for (const Case& c : {Case{TSpeed::kAsSet, true, false, "16500 16 1"},
                        Case{TSpeed::kAsSet, false, true, "11000 8 1"},
                        Case{TSpeed::kAsRecorded, true, true, "11000 16 1"}}) {
    SCOPED_TRACE(c.opened);
    // A new folder, and so a new log, for each case: the "open " lines are compared as a whole and
    // must come from one sink only.
    StartCapture();
    sound::FastPlayback = c.fast;
    sound::CompressPlayback = c.compress;
    sound::TDeviceSink sink(c.speed);
    const std::vector<std::uint8_t> samples(4000, 0);
    EXPECT_TRUE(sink.Write({.Rate = 11000, .Bits = 16, .Channels = 1}, samples));
    sink.Finish();
    EXPECT_EQ(Logged("open "), std::vector<std::string>{c.opened});
    EXPECT_EQ(sound::FastPlayback, c.fast);
    EXPECT_EQ(sound::CompressPlayback, c.compress);
    EXPECT_FALSE(sink.Busy());
  }
}

// The length the header declares, not the bytes present. Without a data chunk it gives 0xFFFFFFFF,
// which cannot pass for the 0 of a header still empty.
std::uint32_t DataLength(const std::vector<std::uint8_t>& file) {
  std::optional<platform::TWaveData> wave = platform::FindWaveData(file);
  return wave ? wave->DeclaredLength : 0xFFFFFFFF;
}

class WaveFileSink : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X characters in place, so it needs a writable string.
    std::string pattern = (fs::temp_directory_path() / "sound_sink_XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// While the file grows: kWhenComplete keeps it away from its name, kInPlace holds an empty
// header, kAlwaysWhole a header that counts what is there; all end complete.
TEST_F(WaveFileSink, EachPlacementShowsTheFileAsItsReadersNeed) {
  using platform::TWavePlacement;
  struct Case {
    TWavePlacement placement;
    bool present_while_written;
    std::uint32_t length_while_written;
  };
  const sound::TPcmFormat format{.Rate = 16000, .Bits = 16, .Channels = 1};
  const std::vector<std::uint8_t> samples(1000, 7);
  // Two writes of 1000 bytes make the 2000 of kAlwaysWhole. The 0 of kWhenComplete is not
  // compared, as no file is there yet.
  for (const Case& c : {Case{TWavePlacement::kWhenComplete, false, 0}, Case{TWavePlacement::kInPlace, true, 0},
                        Case{TWavePlacement::kAlwaysWhole, true, 2000}}) {
    SCOPED_TRACE(static_cast<int>(c.placement));
    const fs::path path = dir_ / "voz.wav";
    sound::TWaveFileSink sink;
    ASSERT_TRUE(sink.Open(path.string(), format, c.placement));
    EXPECT_TRUE(sink.Write(format, samples));
    EXPECT_TRUE(sink.Write(format, samples));
    // The refused samples must leave no trace: the finished file still holds 44 + 2000 bytes.
    EXPECT_FALSE(sink.Write({.Rate = 22050, .Bits = 16, .Channels = 1}, samples)) << "another format";
    EXPECT_EQ(fs::exists(path), c.present_while_written);
    if (c.present_while_written) {
      EXPECT_EQ(DataLength(ReadFile(path)), c.length_while_written);
    }
    EXPECT_TRUE(sink.Finish());
    const std::vector<std::uint8_t> file = ReadFile(path);
    ASSERT_EQ(file.size(), 44u + 2000);
    EXPECT_EQ(DataLength(file), 2000u);
    EXPECT_EQ(file[32], 2) << "block alignment of one frame";
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 44, file.begin() + 1044), samples);
    fs::remove(path);
  }
}

TEST_F(WaveFileSink, AFileLeftUnfinishedUnderATemporaryNameIsRemoved) {
  const fs::path path = dir_ / "voz.wav";
  {
    sound::TWaveFileSink sink;
    ASSERT_TRUE(sink.Open(path.string(), {.Rate = 16000, .Bits = 16, .Channels = 1}));
    sink.Write({.Rate = 16000, .Bits = 16, .Channels = 1}, std::vector<std::uint8_t>(100, 1));
  }
  // The sink went out of scope without Finish; an empty folder rules out both the final and the
  // temporary name.
  EXPECT_TRUE(fs::is_empty(dir_));
  sound::TWaveFileSink sink;
  EXPECT_FALSE(sink.Open((dir_ / "no-such-folder" / "voz.wav").string(), {.Rate = 16000, .Bits = 16, .Channels = 1}));
}

}  // namespace
}  // namespace sound_test
