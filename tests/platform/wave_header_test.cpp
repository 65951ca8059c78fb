// The 44-byte WAVE header and finding the format and samples in a wave image's bytes.
#include "platform/wave_header.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Starts at the highest byte, so each shift makes room for the next lower one; n is at most 4, the
// width of the result. The bytes 0C 04 00 00 give 0x040C, or 1036.
std::uint32_t Le(const std::uint8_t* h, int at, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | h[at + i];
  return v;
}

// An 11025 Hz 8-bit mono image of the samples, with extra bytes (whole chunks) before the data chunk.
Bytes Image(const Bytes& samples, const std::string& before_data = "") {
  Bytes image(WaveHeaderSize);
  // The header is built before the extra chunks go in at offset 36, where the data tag begins, so
  // its RIFF size counts the samples alone and does not cover those chunks.
  BuildWaveHeader(image.data(), std::uint32_t(samples.size()), 11025, 1, 8);
  image.insert(image.begin() + 36, before_data.begin(), before_data.end());
  image.insert(image.end(), samples.begin(), samples.end());
  return image;
}

TEST(BuildWaveHeader, WritesTheRiffLayoutWithBlockAlignmentOne) {
  std::uint8_t h[44];
  BuildWaveHeader(h, 1000, 16000, 1, 16);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(h), 4), "RIFF");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(h) + 8, 8), "WAVEfmt ");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(h) + 36, 4), "data");
  // The RIFF size leaves out its own 8-byte chunk header: 44 - 8 + 1000 = 1036.
  EXPECT_EQ(Le(h, 4, 4), 1036u);
  EXPECT_EQ(Le(h, 16, 4), 16u);
  EXPECT_EQ(Le(h, 20, 2), 1u);
  EXPECT_EQ(Le(h, 22, 2), 1u);
  EXPECT_EQ(Le(h, 24, 4), 16000u);
  // 16000 samples of 2 bytes: the byte rate follows from channels and bits, not from the block
  // alignment, which is 1 when no sixth argument is given.
  EXPECT_EQ(Le(h, 28, 4), 32000u);
  EXPECT_EQ(Le(h, 32, 2), 1u);
  EXPECT_EQ(Le(h, 34, 2), 16u);
  EXPECT_EQ(Le(h, 40, 4), 1000u);
  BuildWaveHeader(h, 1000, 16000, 2, 16, 4);
  EXPECT_EQ(Le(h, 28, 4), 64000u);
  EXPECT_EQ(Le(h, 32, 2), 4u);
  // Bytes per second past 32 bits stay at the field's largest value.
  BuildWaveHeader(h, 0, 1000000000, 2, 16, 4);
  EXPECT_EQ(Le(h, 28, 4), 4000000000u);
  // 2147483647 * 4 is 8589934588, which would wrap to 4294967292, so the expected value tells
  // clamping from wrapping.
  BuildWaveHeader(h, 0, 2147483647, 2, 16, 4);
  EXPECT_EQ(Le(h, 28, 4), 4294967295u);
}

TEST(FindWaveData, FindsTheFormatAndTheSamplesAfterOtherChunks) {
  const Bytes samples = {1, 2, 3, 4, 5};
  // Both inserted chunks take 12 bytes. The note chunk declares 3 bytes of content, and its pad
  // byte is not in that size: skipping only the declared 3 would end one byte before the data tag.
  struct Case {
    const char* what;
    Bytes image;
  } cases[] = {
      {"plain", Image(samples)},
      {"a chunk before the data", Image(samples, std::string("LIST\4\0\0\0INFO", 12))},
      {"an odd chunk and its pad byte", Image(samples, std::string("note\3\0\0\0abc\0", 12))},
      {"lower-case tags", [&] {
         Bytes image = Image(samples);
         std::memcpy(image.data(), "riff", 4);
         std::memcpy(image.data() + 12, "FMT ", 4);
         std::memcpy(image.data() + 36, "DATA", 4);
         return image;
       }()},
  };
  for (const Case& c : cases) {
    std::optional<TWaveData> wave = FindWaveData(c.image);
    ASSERT_TRUE(wave) << c.what;
    EXPECT_EQ(wave->Format.Rate, 11025) << c.what;
    EXPECT_EQ(wave->Format.Channels, 1) << c.what;
    EXPECT_EQ(wave->Format.Bits, 8) << c.what;
    EXPECT_EQ(wave->DeclaredLength, 5u) << c.what;
    EXPECT_EQ(Bytes(wave->Samples.begin(), wave->Samples.end()), samples) << c.what;
  }
}

TEST(FindWaveData, CutOffDataGivesWhatIsThereAndTheDeclaredLength) {
  Bytes image = Image(Bytes(100, 7));
  image.resize(WaveHeaderSize + 40);
  std::optional<TWaveData> wave = FindWaveData(image);
  ASSERT_TRUE(wave);
  EXPECT_EQ(wave->DeclaredLength, 100u);
  EXPECT_EQ(wave->Samples.size(), 40u);
}

TEST(FindWaveData, RefusesWhatIsNoWaveImage) {
  const Bytes good = Image({1, 2, 3});
  auto changed = [&](auto change) {
    Bytes image = good;
    change(image);
    return image;
  };
  // The good image has 47 bytes. Cut to 36 it ends right after the format record, cut to 40 it has
  // a data tag without a size, and 0xF0 declares 240 bytes in an image of 55.
  struct Case {
    const char* what;
    Bytes image;
  } cases[] = {
      {"empty", {}},
      {"not RIFF", changed([](Bytes& b) { std::copy_n("RIFX", 4, b.begin()); })},
      {"no format chunk first", changed([](Bytes& b) { std::copy_n("LIST", 4, b.begin() + 12); })},
      {"format record too short", changed([](Bytes& b) { b[16] = 14; })},
      {"no data chunk", changed([](Bytes& b) { b.resize(36); })},
      {"data chunk header cut off", changed([](Bytes& b) { b.resize(40); })},
      {"a chunk running past the end", Image({1, 2, 3}, std::string("LIST\xF0\0\0\0", 8))},
  };
  for (const Case& c : cases) EXPECT_FALSE(FindWaveData(c.image)) << c.what;
}

}  // namespace
}  // namespace platform
