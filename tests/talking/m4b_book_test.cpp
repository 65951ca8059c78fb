// The audiobook joined from sections encoded apart, decoded by FFmpeg: each section's tone where
// its chapter starts, within half a frame of its place in the DAISY book and with no drift, the
// joins silent, the whole as long as the sections; a book that cannot be joined leaves no file.
#include "talking/m4b_book.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "tests/support/decoded_audio.h"

namespace talking {
namespace {

namespace fs = std::filesystem;
using platform::kAacFrame;

constexpr int kRate = 16000;
constexpr double kPi = 3.14159265358979;

// A section of phrases, each a tone of the section's own pitch and of its own length.
struct TToneSection {
  double Hertz;
  std::vector<std::size_t> Phrases;  // samples of each phrase's tone
};

// Lengths that are no multiples of a frame, so that every section starts off the frames.
const TToneSection kSections[] = {{300, {7001}}, {500, {12345, 9999}}, {700, {20011}}, {900, {5003, 8191, 3333}}};

// How strongly a window of samples holds the tone at `hertz`, from 0 (not at all) to about 1.
double ToneShare(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t count, double hertz) {
  double re = 0, im = 0, energy = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    re += samples[i] * std::cos(2 * kPi * hertz * i / kRate);
    im += samples[i] * std::sin(2 * kPi * hertz * i / kRate);
    energy += 1.0 * samples[i] * samples[i];
  }
  return energy > 0 ? 2 * (re * re + im * im) / (energy * count) : 0;
}

int Loudest(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
  int loudest = 0;
  for (std::size_t i = from; i < to; ++i) loudest = std::max(loudest, std::abs(static_cast<int>(samples[i])));
  return loudest;
}

class M4bBook : public testing::Test {
 protected:
  fs::path folder_ = fs::temp_directory_path() / ("m4b_test_" + std::to_string(::getpid()));
  std::string path_ = (folder_ / "livro.m4b").string();
  TBookStructure book_;
  std::vector<TSectionAudio> audio_;
  std::vector<TSectionAac> aac_;
  std::vector<std::uint64_t> tone_starts_;  // in the DAISY book, each phrase's

  void SetUp() override {
    fs::create_directories(folder_);
    std::uint64_t start = 0;
    for (std::size_t s = 0; s < std::size(kSections); ++s) {
      TSection section{1, "Parte " + std::to_string(s), {}};
      TSectionEncoder encoder;
      ASSERT_TRUE(encoder.Open(folder_.string(), "", kRate, {}, "s" + std::to_string(s) + ".aac"));
      for (std::size_t p = 0; p < kSections[s].Phrases.size(); ++p) {
        TPhrase phrase;
        phrase.Text = "frase";
        phrase.StartsBlock = p == 0;
        section.Phrases.push_back(phrase);
        std::vector<std::int16_t> tone(kSections[s].Phrases[p]);
        for (std::size_t i = 0; i < tone.size(); ++i)
          tone[i] = static_cast<std::int16_t>(12000 * std::sin(2 * kPi * kSections[s].Hertz * i / kRate));
        tone_starts_.push_back(start + encoder.Audio().Samples);
        ASSERT_TRUE(encoder.Write({kRate, 16, 1}, {reinterpret_cast<const std::uint8_t*>(tone.data()), tone.size() * 2}));
        const bool last = p + 1 == kSections[s].Phrases.size();
        ASSERT_TRUE(encoder.EndPhrase(last ? kRate * 7 / 10 : kRate / 4));
      }
      ASSERT_TRUE(encoder.Finish());
      book_.Sections.push_back(section);
      audio_.push_back(encoder.Audio());
      aac_.push_back(encoder.Aac());
      start += encoder.Audio().Samples;
    }
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::uint64_t Samples() const {
    std::uint64_t samples = 0;
    for (const TSectionAudio& section : audio_) samples += section.Samples;
    return samples;
  }
  static TBookMetadata Metadata() {
    TBookMetadata metadata;
    metadata.Title = "Livro";
    return metadata;
  }
  bool Write(const platform::TM4bBook& m4b) { return platform::WriteM4b(path_, m4b, [] { return true; }); }
  platform::TM4bBook Book() const {
    std::vector<platform::TM4bPart> parts = PartsOf(audio_, aac_, folder_.string());
    return {"Livro", "Autora", kRate, Samples(), parts, ChaptersOf(book_, parts), ""};
  }
};

TEST_F(M4bBook, JoinsTheSectionsInSilenceEachWhereItsChapterStarts) {
  ASSERT_TRUE(WriteM4bBook(path_, folder_.string(), book_, audio_, aac_, Metadata(), "", [] { return true; }));
  const std::vector<std::int16_t> decoded = test_support::DecodedSamples(path_);
  // Whole frames come out; the track's length ends within the last.
  ASSERT_GE(decoded.size(), Samples());
  ASSERT_LT(decoded.size(), Samples() + kAacFrame);

  std::vector<platform::TM4bPart> parts = PartsOf(audio_, aac_, folder_.string());
  std::vector<platform::TM4bChapter> chapters = ChaptersOf(book_, parts);
  ASSERT_EQ(chapters.size(), std::size(kSections) - 1);
  EXPECT_EQ(chapters[0].Start, 0u);
  EXPECT_EQ(chapters[0].Title, "Parte 1");
  std::uint64_t section_start = 0;
  std::size_t phrase = 0;
  for (std::size_t s = 0; s < std::size(kSections); ++s) {
    const std::uint64_t start = parts[s].Frame * kAacFrame;
    EXPECT_LE(std::llabs(static_cast<long long>(start) - static_cast<long long>(section_start)), 512) << s;
    if (s > 1) {
      EXPECT_EQ(chapters[s - 1].Start, start) << s;
    }
    // The silence before the section holds no click from the join, up to the tone's pre-echo.
    if (s > 0) {
      EXPECT_LT(Loudest(decoded, start - 9000, start - 2 * kAacFrame), 40) << s;
    }
    // Every phrase's tone is where it was spoken, moved as its section was.
    for (std::size_t length : kSections[s].Phrases) {
      const std::size_t at = tone_starts_[phrase++] - section_start + start;
      EXPECT_GT(ToneShare(decoded, at + 256, length - 512, kSections[s].Hertz), 0.99) << s << " " << at;
    }
    section_start += audio_[s].Samples;
  }
}

TEST_F(M4bBook, LeavesNoFileWhenTheBookCannotBeJoined) {
  struct TCase {
    const char* What;
    void (*Spoil)(platform::TM4bBook&);
  };
  const TCase cases[] = {
      {"a part overlaps the next", [](platform::TM4bBook& m4b) { m4b.Parts[1].Frame = m4b.Parts[0].Packets - 1; }},
      {"a part is missing", [](platform::TM4bBook& m4b) { m4b.Parts[2].File += ".x"; }},
      {"a part is shorter than it says", [](platform::TM4bBook& m4b) { m4b.Parts[2].Packets += 100; }},
      {"the first part starts late", [](platform::TM4bBook& m4b) { m4b.Parts[0].Frame = 1; }},
      {"the track ends before its parts", [](platform::TM4bBook& m4b) { m4b.Samples /= 2; }},
  };
  for (const TCase& c : cases) {
    platform::TM4bBook m4b = Book();
    c.Spoil(m4b);
    EXPECT_FALSE(Write(m4b)) << c.What;
    EXPECT_FALSE(fs::exists(path_)) << c.What;
  }
  EXPECT_FALSE(platform::WriteM4b(path_, Book(), [] { return false; }));
  EXPECT_FALSE(fs::exists(path_));
  EXPECT_TRUE(Write(Book()));
}

TEST_F(M4bBook, APartMustEndInALongPause) {
  TSectionEncoder encoder;
  ASSERT_TRUE(encoder.Open(folder_.string(), "", kRate, {}, "curta.aac"));
  std::vector<std::int16_t> tone(20000, 3000);
  ASSERT_TRUE(encoder.Write({kRate, 16, 1}, {reinterpret_cast<const std::uint8_t*>(tone.data()), tone.size() * 2}));
  ASSERT_TRUE(encoder.EndPhrase(4 * kAacFrame));
  EXPECT_FALSE(encoder.Finish());
}

}  // namespace
}  // namespace talking
