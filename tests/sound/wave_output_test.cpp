/*
 * Plays generated wave files and memory images and checks the capture log and captured samples for
 * block lengths, block numbers, device formats and silence at block ends. WaveOutput uses the
 * plain capture output; RealTimeWave uses the one whose blocks last as long as their sound, which
 * the tests of interrupting and of not waiting depend on. CompressPeriods is also called directly
 * on buffers. The playback switches are globals, so each fixture resets the ones its tests set.
 */
#include <chrono>
#include <cstring>

#include "tests/sound/capture_fixture.h"
#include "console/message_pump.h"
#include "platform/event_loop.h"
#include "sound/wave_compress.h"
#include "sound/wave_file.h"

namespace sound_test {
namespace {

// Values run from 20 to 219 and repeat every 200 bytes, so a misplaced or altered byte shows up
// against the same call made again.
std::vector<std::uint8_t> Ramp(std::size_t n) {
  std::vector<std::uint8_t> data(n);
  for (std::size_t i = 0; i < n; ++i) data[i] = static_cast<std::uint8_t>(i % 200 + 20);
  return data;
}

class WaveOutput : public CaptureTest {
 protected:
  void SetUp() override { StartCapture(); }
  void TearDown() override {
    sound::FastPlayback = sound::CompressPlayback = sound::WaveNoWait = false;
    CaptureTest::TearDown();
  }
};

TEST_F(WaveOutput, FileIsCutIntoBlocksNeverShorterThan256Bytes) {
  struct Case {
    std::size_t data_bytes;
    std::vector<int> blocks;
  };
  // A rest under 256 bytes is avoided by cutting the block before it to 7936 = 8192 - 256. 8400
  // would leave 208, so it becomes 7936 + 464; 8192 + 300 needs no such cut. In the last case 8447
  // bytes remain after the first block and would leave 255, so they split into 7936 + 511. A file
  // of 100 bytes has no earlier block to borrow from and is filled up to 256.
  const Case cases[] = {
      {8400, {7936, 464}},
      {8192, {8192}},
      {100, {256}},
      {8192 * 2 + 300, {8192, 8192, 300}},
      {8192 + 8447, {8192, 7936, 8447 - 7936}},
  };
  for (const Case& c : cases) {
    StartCapture();
    fs::path file = dir_ / "sound.wav";
    WriteFile(file, WaveBytes(Ramp(c.data_bytes)));
    EXPECT_EQ(sound::PlayWaveFile(file.string()), 0);
    EXPECT_EQ(BlockLengths(), c.blocks) << c.data_bytes << " data bytes";
    // With WaveNoWait off, PlayWaveFile returns only when no block is pending, so the log is
    // complete here.
    EXPECT_EQ(sound::QueuedBlocks, 0);
  }
}

TEST_F(WaveOutput, ShortByteMonoBlockIsPaddedWithSilenceAndEndsOnTheMiddleLevel) {
  fs::path file = dir_ / "short.wav";
  WriteFile(file, WaveBytes(Ramp(100)));
  sound::PlayWaveFile(file.string());
  std::vector<std::uint8_t> played = Captured();
  ASSERT_EQ(played.size(), 256u);
  std::vector<std::uint8_t> expected = Ramp(100);
  // The last real sample gives way to 128, the middle of unsigned 8-bit sound, and 156 more bytes
  // of 128 fill the block.
  expected[99] = 128;
  expected.resize(256, 128);
  EXPECT_EQ(played, expected);
}

TEST_F(WaveOutput, LastByteOfEveryShortenedByteBlockIsSilence) {
  fs::path file = dir_ / "two.wav";
  WriteFile(file, WaveBytes(Ramp(8400)));
  sound::PlayWaveFile(file.string());
  std::vector<std::uint8_t> played = Captured();
  ASSERT_EQ(played.size(), 8400u);
  // 7935 and 8399 are the last bytes of the blocks of 7936 and 464. The ramp holds 155 and 219
  // there, so 128 can only have been put in by the player; the byte before the first of them stays
  // as it was.
  EXPECT_EQ(played[7935], 128);
  EXPECT_EQ(played[8399], 128);
  EXPECT_EQ(played[7934], Ramp(8400)[7934]);
}

TEST_F(WaveOutput, UnusableFilesReturnMinusOneAndPlayNothing) {
  std::vector<std::uint8_t> not_riff = WaveBytes(Ramp(500));
  std::memcpy(not_riff.data(), "RIFX", 4);
  std::vector<std::uint8_t> no_data = WaveBytes(Ramp(500));
  // The data chunk begins at byte 36, so the cut leaves a valid RIFF start and format but no data
  // chunk.
  no_data.resize(36);
  WriteFile(dir_ / "notriff.wav", not_riff);
  WriteFile(dir_ / "nodata.wav", no_data);
  EXPECT_EQ(sound::PlayWaveFile((dir_ / "notriff.wav").string()), -1);
  EXPECT_EQ(sound::PlayWaveFile((dir_ / "nodata.wav").string()), -1);
  EXPECT_EQ(sound::PlayWaveFile((dir_ / "missing.wav").string()), -1);
  EXPECT_TRUE(BlockLengths().empty());
}

TEST_F(WaveOutput, ChunksBeforeTheDataAreSkippedAndLowerCaseTagsAccepted) {
  // The extra LIST chunk takes 8 + 8 bytes and moves the samples from offset 44 to 60. Hearing 300
  // bytes that start with the ramp's 20 shows that it was stepped over.
  std::vector<std::uint8_t> bytes = WaveBytes(Ramp(300), 11025, 8, 1, "INFOabcd");
  std::memcpy(bytes.data(), "riff", 4);
  WriteFile(dir_ / "list.wav", bytes);
  EXPECT_EQ(sound::PlayWaveFile((dir_ / "list.wav").string()), 0);
  EXPECT_EQ(BlockLengths(), std::vector<int>{300});
  std::vector<std::uint8_t> played = Captured();
  EXPECT_EQ(played[0], Ramp(300)[0]);
}

TEST_F(WaveOutput, ImagesPlayTheirDataChunkAndIgnoreOtherImages) {
  std::vector<std::uint8_t> image = WaveBytes(Ramp(1000), 11025, 8, 1, "note");
  sound::PlayWaveImage(image);
  std::vector<std::uint8_t> bad = image;
  // Byte 12 starts the "fmt " tag, so this image no longer has a format chunk.
  bad[12] = 'x';
  sound::PlayWaveImage(bad);
  while (sound::WavePlaying()) console::WaitMessage(50);
  EXPECT_EQ(BlockLengths(), std::vector<int>{1000});
}

TEST_F(WaveOutput, BlocksAreNumberedOneToSixteenInTurn) {
  fs::path file = dir_ / "long.wav";
  WriteFile(file, WaveBytes(Ramp(8192 * 18)));
  sound::PlayWaveFile(file.string());
  std::vector<std::string> numbers;
  // A log line reads "block", number, length; this keeps the number.
  for (const std::string& rest : Logged("block ")) numbers.push_back(rest.substr(0, rest.find(' ')));
  ASSERT_EQ(numbers.size(), 18u);
  EXPECT_EQ(numbers[0], "1");
  EXPECT_EQ(numbers[15], "16");
  EXPECT_EQ(numbers[16], "1");
  EXPECT_EQ(numbers[17], "2");
}

TEST_F(WaveOutput, FastPlaybackRaisesTheRateByHalf) {
  sound::FastPlayback = true;
  WriteFile(dir_ / "a.wav", WaveBytes(Ramp(400)));
  sound::PlayWaveFile((dir_ / "a.wav").string());
  // 11025 * 3 / 2 is 16537.5, and the half is dropped.
  EXPECT_EQ(Logged("open "), std::vector<std::string>{"16537 8 1"});
}

TEST_F(WaveOutput, DeviceIsReopenedOnlyWhenTheFormatChanges) {
  WriteFile(dir_ / "a.wav", WaveBytes(Ramp(400)));
  WriteFile(dir_ / "b.wav", WaveBytes(Ramp(400), 16000, 16));
  sound::PlayWaveFile((dir_ / "a.wav").string());
  sound::PlayWaveFile((dir_ / "a.wav").string());
  sound::PlayWaveFile((dir_ / "b.wav").string());
  EXPECT_EQ(Logged("open "), (std::vector<std::string>{"11025 8 1", "16000 16 1"}));
}

TEST_F(WaveOutput, CompressedPlaybackPrefersTheFastRecording) {
  sound::CompressPlayback = true;
  WriteFile(dir_ / "p" / "LVFIM.wav", WaveBytes(Ramp(6000)));
  WriteFile(dir_ / "p" / "rapido" / "LVFIM.wav", WaveBytes(Ramp(3000)));
  // The name given is the slow recording; the one of the same name in the "rapido" folder beside
  // it is played instead. Their different lengths tell them apart.
  EXPECT_EQ(sound::PlayWaveFile((dir_ / "p" / "LVFIM.wav").string()), 0);
  EXPECT_EQ(Logged("note file "), std::vector<std::string>{(dir_ / "p" / "rapido" / "LVFIM.wav").string()});
  EXPECT_EQ(BlockLengths(), std::vector<int>{3000});  // not shortened again
  EXPECT_TRUE(sound::CompressPlayback);
}

// Two 8-bit periods alternate: a tall one and a low one, each 100 samples.
std::vector<std::uint8_t> Voiced(std::size_t n) {
  std::vector<std::uint8_t> data(n, 128);
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t phase = i % 100;
    // Rises from 128 to 226 over 50 samples, drops back to 128 and falls to 30, which gives one
    // peak above 200 in each 100 samples.
    data[i] = phase < 50 ? static_cast<std::uint8_t>(128 + phase * 2) : static_cast<std::uint8_t>(128 - (phase - 50) * 2);
  }
  return data;
}

TEST_F(WaveOutput, SixteenBitSpeechWithoutFastRecordingIsShortenedAsBytes) {
  sound::CompressPlayback = true;
  std::vector<std::uint8_t> bytes16;
  for (std::uint8_t s : Voiced(8000)) {
    bytes16.push_back(0);
    // Flipping the top bit turns an unsigned byte into the high byte of a signed sample, low byte
    // first: 128 becomes 0 and 226 becomes 98 * 256.
    bytes16.push_back(static_cast<std::uint8_t>(s ^ 0x80));
  }
  WriteFile(dir_ / "w16.wav", WaveBytes(bytes16, 11025, 16));
  sound::PlayWaveFile((dir_ / "w16.wav").string());
  EXPECT_EQ(Logged("open "), std::vector<std::string>{"11025 8 1"});
  int total = 0;
  for (int n : BlockLengths()) total += n;
  // The 8000 samples are now one byte each, and dropping every other period should leave about
  // half of them.
  EXPECT_GT(total, 8000 * 3 / 10);
  EXPECT_LT(total, 8000 * 7 / 10);
}

TEST(CompressPeriods, DropsEveryOtherPeriodAndKeepsThePitch) {
  std::vector<std::uint8_t> data = Voiced(8000);
  // Works in place: the buffer keeps its size and only the first length bytes count afterwards.
  int length = sound::CompressPeriods(data.data(), 8000, 8, 11025);
  EXPECT_GT(length, 3400);
  EXPECT_LT(length, 4600);
  // Peaks of the result stay one period (100 samples) apart.
  std::vector<int> peaks;
  for (int i = 1; i + 1 < length; ++i)
    if (data[i] > data[i - 1] && data[i] >= data[i + 1] && data[i] > 200) peaks.push_back(i);
  // About 40 peaks are expected; with none, the loop below would check nothing.
  ASSERT_GT(peaks.size(), 10u);
  for (std::size_t k = 1; k < peaks.size(); ++k) EXPECT_NEAR(peaks[k] - peaks[k - 1], 100, 2) << k;
}

TEST(CompressPeriods, ShortBuffersAreLeftAlone) {
  std::vector<std::uint8_t> data = Voiced(999);
  EXPECT_EQ(sound::CompressPeriods(data.data(), 999, 8, 11025), 999);
  // The first search window reaches past the end of a buffer this short at other rates.
  std::vector<std::uint8_t> wide = Voiced(1100);
  int length = sound::CompressPeriods(wide.data(), 1100, 8, 22050);
  EXPECT_GT(length, 0);
  EXPECT_LE(length, 1100);
}

class RealTimeWave : public CaptureTest {
 protected:
  void SetUp() override { StartCapture(true); }
  void TearDown() override {
    sound::WaveNoWait = false;
    CaptureTest::TearDown();
  }
};

TEST_F(RealTimeWave, KeyPressStopsALongPromptAtOnceAndStaysQueued) {
  fs::path file = dir_ / "long.wav";
  WriteFile(file, WaveBytes(Ramp(8192 * 20)));  // about 15 seconds
  // The timer fires from the event loop that PlayWaveFile runs while it waits. A block of 8192
  // bytes lasts about 743 ms, so the key arrives during the first one.
  platform::TTimer press(platform::Clock::now() + std::chrono::milliseconds(300),
                        [](platform::TTimer&) { console::PushKey('x'); });
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(sound::PlayWaveFile(file.string()), 0);
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, std::chrono::milliseconds(1200));  // well within the second block
  EXPECT_LE(BlockLengths().size(), 1u);
  EXPECT_FALSE(Logged("drop ").empty());
  EXPECT_EQ(sound::QueuedBlocks, 0);
  // The key only interrupts the sound; it must still be there for whoever reads the keyboard next.
  ASSERT_TRUE(console::KeyWaiting());
  EXPECT_EQ(console::GetKey(), 'x');
}

TEST_F(RealTimeWave, NoWaitReturnsWhileTheSoundStillPlays) {
  sound::WaveNoWait = true;
  fs::path file = dir_ / "half.wav";
  WriteFile(file, WaveBytes(Ramp(5000)));  // under half a second
  // 5000 bytes last about 454 ms, which leaves time to see the sound still playing after the
  // return.
  EXPECT_EQ(sound::PlayWaveFile(file.string()), 0);
  EXPECT_TRUE(sound::WavePlaying());
  while (sound::WavePlaying()) console::WaitMessage(50);
  EXPECT_EQ(BlockLengths(), std::vector<int>{5000});
}

}  // namespace
}  // namespace sound_test
