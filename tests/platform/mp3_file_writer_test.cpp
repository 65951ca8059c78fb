// MP3 files decoded by FFmpeg give back exactly the samples written, at their place: the clip
// times of a talking book are counted in samples written.
#include "platform/mp3_file_writer.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/process.h"
#include "tests/support/decoded_audio.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Tone bursts at known places with silence between them.
struct Burst {
  // Both count samples, not time; begin is measured from the start of the recording.
  std::size_t begin, length;
};

std::vector<std::int16_t> Bursts(const std::vector<Burst>& bursts, std::size_t total, int rate) {
  std::vector<std::int16_t> samples(total, 0);
  // Bursts must fit within total, since the index is not checked. Samples outside them stay 0.
  for (const Burst& burst : bursts)
    for (std::size_t i = 0; i < burst.length; ++i)
      samples[burst.begin + i] =
          static_cast<std::int16_t>(12000 * std::sin(2 * M_PI * 440.0 * i / rate));
  return samples;
}

// The first and last sample louder than a whisper, from `from` on, before `to`.
std::pair<std::size_t, std::size_t> Loud(const std::vector<std::int16_t>& samples, std::size_t from,
                                         std::size_t to) {
  // If nothing is loud the result is {to, from}, with first beyond last, so a missing burst fails
  // the position checks.
  std::size_t first = to, last = from;
  for (std::size_t i = from; i < to && i < samples.size(); ++i)
    if (std::abs(samples[i]) > 2000) {
      first = std::min(first, i);
      last = i;
    }
  return {first, last};
}

// The parameter is the sample rate, which only the TEST_P case reads. The TEST_F cases use just
// the folder and must not call GetParam, as they have no parameter.
class Mp3File : public testing::TestWithParam<int> {
 protected:
  fs::path folder_ = fs::temp_directory_path() / ("mp3_test_" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(folder_); }
  void TearDown() override { fs::remove_all(folder_); }
};

TEST_P(Mp3File, DecodesToTheSamplesWrittenAtTheirPlace) {
  const int rate = GetParam();
  // At 16000 the bursts cover samples 1600 to 9600, 16000 to 20000 and 32000 to 37333, leaving
  // silence around each.
  const std::vector<Burst> bursts = {{static_cast<std::size_t>(rate / 10), std::size_t(rate / 2)},
                                     {std::size_t(rate), std::size_t(rate / 4)},
                                     {std::size_t(rate * 2), std::size_t(rate / 3)}};
  // The extra 123 keeps the total from being a whole number of MP3 frames, which hold 576 samples
  // at these rates. The size check below therefore fails if the padding of the last frame comes
  // back as sound.
  const std::size_t total = rate * 3 + 123;
  std::vector<std::int16_t> samples = Bursts(bursts, total, rate);

  TMp3FileWriter writer;
  ASSERT_TRUE(writer.Open((folder_ / "a.mp3").string(), rate,
                          {"Cap\xEDtulo 1", "Autora", "Livro", "1"}));
  // Written in uneven pieces, as phrases arrive.
  std::size_t done = 0;
  for (std::size_t piece : {std::size_t(1000), std::size_t(rate), total}) {
    // At 16000 the pieces are 1000, 16000 and the remaining 31123 samples, the last cut down from
    // total by the minimum.
    std::size_t part = std::min(piece, total - done);
    ASSERT_TRUE(writer.Write(samples.data() + done, part));
    done += part;
  }
  EXPECT_EQ(writer.Samples(), total);
  ASSERT_TRUE(writer.Close());

  std::vector<std::int16_t> decoded = test_support::DecodedSamples((folder_ / "a.mp3").string());
  EXPECT_EQ(decoded.size(), total);
  const std::size_t tolerance = rate / 50;  // 20 ms
  for (const Burst& burst : bursts) {
    // The window reaches 50 ms beyond the burst on both sides, more than the 20 ms tolerance, so a
    // shifted edge is seen and measured. It stays clear of the neighbouring bursts, and the
    // subtraction cannot wrap because the earliest burst begins at rate / 10.
    auto [first, last] = Loud(decoded, burst.begin - rate / 20, burst.begin + burst.length + rate / 20);
    EXPECT_NEAR(double(first), double(burst.begin), double(tolerance));
    EXPECT_NEAR(double(last), double(burst.begin + burst.length), double(tolerance));
  }
}

INSTANTIATE_TEST_SUITE_P(VoiceRates, Mp3File, testing::Values(16000, 22050));

TEST_F(Mp3File, CarriesItsTags) {
  TMp3FileWriter writer;
  ASSERT_TRUE(writer.Open((folder_ / "t.mp3").string(), 16000, {"Parte um", "Ana", "O livro", "3"}));
  std::vector<std::int16_t> silence(16000);
  ASSERT_TRUE(writer.Write(silence.data(), silence.size()));
  ASSERT_TRUE(writer.Close());
  TProcessStart start = StartProcess(
      "ffmpeg", {"-v", "error", "-y", "-i", (folder_ / "t.mp3").string(), "-f", "ffmetadata",
                 (folder_ / "t.txt").string()},
      "");
  // The text file is complete only when ffmpeg has ended. If it wrote nothing, the text read is
  // empty and every tag search below fails.
  int status = 0;
  ::waitpid(start.Pid, &status, 0);
  std::ifstream in(folder_ / "t.txt");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const char* line : {"title=Parte um", "artist=Ana", "album=O livro", "track=3"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in " << text;
}

TEST_F(Mp3File, RefusesARateMp3CannotCarry) {
  TMp3FileWriter writer;
  EXPECT_FALSE(writer.Open((folder_ / "r.mp3").string(), 17000, {}));
  // The refusal must come without leaving an empty file behind.
  EXPECT_FALSE(fs::exists(folder_ / "r.mp3"));
}

TEST_F(Mp3File, AFullDiskFailsTheWrite) {
  TMp3FileWriter writer;
  // On Linux this device opens normally but fails writes with "no space left", so Open is expected
  // to succeed.
  ASSERT_TRUE(writer.Open("/dev/full", 16000, {"T", "", "", ""}));
  std::vector<std::int16_t> tone = Bursts({{0, 16000}}, 16000 * 4, 16000);
  // Buffered data may be accepted by Write and fail only when flushed, so the error may show in
  // either call. Close is not reached if Write has already failed.
  bool written = writer.Write(tone.data(), tone.size());
  EXPECT_FALSE(written && writer.Close());
}

}  // namespace
}  // namespace platform
