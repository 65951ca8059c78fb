/*
 * Builds a tiny voice on disk, speaks phoneme strings with the diphone engine and checks the
 * samples that reach the sink. SetUp writes the configuration, index, sound data, rules and
 * recorded letters; the engine finds them through AUDIRA_CONFIG when DiphoneStart is called, which
 * has to come before any speaking. Speak() collects the blocks and shortens them to runs of equal
 * bytes, so an expected result reads as a list of units and lengths. The engine's state is global,
 * so TearDown stops it and removes the hook.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engines/diphone.h"
#include "engines/diphone_synth.h"
#include "platform/wave_header.h"
#include "sound/sink.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A small voice: each unit's samples are one repeated byte value, so the played audio shows
// which units were used and how much of each.
const std::map<std::string, Bytes> kUnits = {
    {"$A", Bytes(500, 10)},      {"$K", Bytes(200, 11)},      {"$KA", Bytes(1000, 12)},
    {"$KE", Bytes(300, 13)},     {"$KAZ", Bytes(1000, 14)},   {"$OCIRC", Bytes(400, 15)},
    {"$MACIRC", Bytes(700, 16)}, {"$NN", Bytes(200, 17)},     {"$LONGO", Bytes(40000, 18)},
};

// Writes an 8-bit mono file at 11025 samples per second. The LIST chunk before the data moves the
// samples away from byte 44, so a reader has to look for the data chunk instead of assuming a
// fixed header.
void WriteWave(const fs::path& path, const Bytes& data) {
  std::ofstream out(path, std::ios::binary);
  // Writes the lowest n bytes of v, lowest first, as RIFF files need.
  auto le = [&](std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) out.put(char(v >> (8 * i)));
  };
  out << "RIFF";
  // The RIFF size leaves out its first 8 bytes: 36 for the usual header parts, 12 for the LIST
  // chunk with "INFO", and the samples.
  le(std::uint32_t(data.size() + 36 + 12), 4);
  out << "WAVEfmt ";
  le(16, 4), le(1, 2), le(1, 2), le(11025, 4), le(11025, 4), le(1, 2), le(8, 2);
  out << "LIST";
  le(4, 4);
  out << "INFO";
  out << "data";
  le(std::uint32_t(data.size()), 4);
  out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

class DiphoneSynth : public ::testing::Test {
 protected:
  fs::path root = fs::temp_directory_path() / ("diphone_synth_" + std::to_string(::getpid()));

  void SetUp() override {
    fs::remove_all(root);
    fs::create_directories(root / "letras");
    fs::create_directories(root / "difones");
    fs::create_directories(root / "config");
    std::ofstream(root / "config" / "Audira.ini")
        << "[TRADUTOR]\ndirLetras=" << (root / "letras").string() << "\nDIRDIFONES=" << (root / "difones").string()
        << "\n";
    ::setenv("AUDIRA_CONFIG", (root / "config").c_str(), 1);
    // Both streams are closed when SetUp returns, so the files are complete before a test body
    // starts the engine.
    std::ofstream ind(root / "difones" / "DIFONES2.IND", std::ios::binary);
    std::ofstream dif(root / "difones" / "DIFONES2.DIF", std::ios::binary);
    std::uint32_t offset = 0;
    for (const auto& [name, data] : kUnits) {
      // An index record has 15 bytes: the name's length, eight bytes of name filled up with zeros,
      // the sample count in two bytes and the offset into the DIF file in four, lowest byte first.
      char record[15] = {};
      record[0] = char(name.size());
      name.copy(record + 1, 8);
      // The count is an unsigned 16-bit number: 40000 is 0x9C40, stored as 40 9C.
      record[9] = char(data.size() & 0xFF), record[10] = char(data.size() >> 8);
      for (int i = 0; i < 4; ++i) record[11 + i] = char(offset >> (8 * i));
      ind.write(record, 15);
      dif.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
      offset += std::uint32_t(data.size());
    }
    std::ofstream(root / "difones" / "regras.rgr") << "(A)=a|\n";
    std::ofstream(root / "difones" / "portug.exc") << "casa=kaza\n";
    WriteWave(root / "letras" / "_66.wav", Bytes(250, 66));
    WriteWave(root / "letras" / "_44.wav", Bytes(150, 44));
    missing.clear();
    // The hook holds a pointer to this fixture, so TearDown must remove it before the fixture is
    // gone.
    engines::SetDiphoneMissingUnitHook([this](const std::string& unit) { missing.push_back(unit); });
  }

  void TearDown() override {
    engines::DiphoneStop();
    engines::SetDiphoneMissingUnitHook(nullptr);
    ::unsetenv("AUDIRA_CONFIG");
    fs::remove_all(root);
  }

  // Speaks and returns the samples as runs of (byte value, count).
  std::vector<std::pair<int, int>> Speak(const std::string& phonemes, bool no_pauses = false) {
    images.clear();
    waits = 0;
    engines::DiphoneSpeak(phonemes, no_pauses, sink);
    std::vector<std::pair<int, int>> runs;
    // runs is kept across the images, so a sound that goes on in the next block counts as one run.
    for (const Bytes& image : images)
      for (std::size_t i = 44; i < image.size(); ++i) {
        // Noise samples differ from one another, so they are all counted under -1; otherwise a
        // burst would break into many short runs.
        int v = image[i];
        // Noise is any value from 88 to 167 (128, silence, included when it touches noise).
        if (v >= 88 && v <= 167 && v != 128) v = -1;
        // A 128 directly after noise is counted as part of it.
        if (v == 128 && !runs.empty() && runs.back().first == -1) v = -1;
        // A short run of 128 before noise is taken as its beginning; ten or more samples stay a
        // real silence.
        if (v == -1 && !runs.empty() && runs.back().first == 128 && runs.back().second < 10)
          runs.back().first = -1;
        if (!runs.empty() && runs.back().first == v) ++runs.back().second;
        else runs.emplace_back(v, 1);
      }
    return runs;
  }

  // Keeps each block as a wave image, and counts the silences waited for between blocks.
  class TImageSink final : public sound::TSink {
   public:
    explicit TImageSink(DiphoneSynth& test) : test_(test) {}
    bool Write(const sound::TPcmFormat& format, std::span<const std::uint8_t> samples) override {
      Bytes image(platform::WaveHeaderSize);
      platform::BuildWaveHeader(image.data(), std::uint32_t(samples.size()), format.Rate, format.Channels,
                                format.Bits);
      image.insert(image.end(), samples.begin(), samples.end());
      test_.images.push_back(std::move(image));
      return true;
    }
    // The engine drains the sink between blocks, so the count shows how often it waited.
    void Drain() override { ++test_.waits; }

   private:
    DiphoneSynth& test_;
  };

  std::vector<Bytes> images;
  int waits = 0;  // silences waited for between images
  // The sink only stores the reference, so it may be made while the fixture is still being
  // constructed.
  TImageSink sink{*this};
  std::vector<std::string> missing;
};

using Runs = std::vector<std::pair<int, int>>;

TEST_F(DiphoneSynth, StartReportsMissingPiecesByCode) {
  EXPECT_EQ(engines::DiphoneStart(), 0);
  EXPECT_EQ(engines::DiphoneDatabaseName, "DIFONES2");
  EXPECT_EQ(engines::DiphoneLettersFolder, (root / "letras").string() + "/");
  EXPECT_EQ(engines::DiphoneUnitCount(), kUnits.size());
  struct Case {
    fs::path removed;
    int code;
  } cases[] = {
      {"difones/portug.exc", 2}, {"difones/regras.rgr", 2}, {"difones/DIFONES2.DIF", 1},
      {"difones/DIFONES2.IND", 1}, {"difones", 1},           {"letras", 1},
  };
  // The removals add up, so the order of the cases matters: the rules are still missing when the
  // DIF file goes, and the code changes from 2 to 1, so a missing database outranks them.
  for (const Case& c : cases) {
    engines::DiphoneStop();
    fs::remove_all(root / c.removed);
    EXPECT_EQ(engines::DiphoneStart(), c.code) << c.removed;
  }
}

TEST_F(DiphoneSynth, CutDependsOnStressAndNameLength) {
  ASSERT_EQ(engines::DiphoneStart(), 0);
  engines::DiphoneSetTuning(400, 0, 0);
  // The unstressed unit loses the cut of 400: 1000 - 400 = 600. The stressed one below keeps its
  // full 1000.
  EXPECT_EQ(Speak("[ka]"), (Runs{{12, 600}}));
  EXPECT_EQ(Speak("[kA]"), (Runs{{12, 1000}}));
  EXPECT_EQ(Speak("[kA/ ka]"), (Runs{{12, 1600}}));  // after the stressed piece the mode is 0
  EXPECT_EQ(Speak("[ke]"), Runs{});                  // max(300 - 400, min(300, 0)) = 0
  EXPECT_EQ(Speak("[a]"), (Runs{{10, 500}}));         // a two-character name keeps its length
  engines::DiphoneSetTuning(400, 350, 0);
  // The second tuning value is a lower limit: max(300 - 400, min(300, 350)) = 300, so the unit is
  // played whole.
  EXPECT_EQ(Speak("[ke]"), (Runs{{13, 300}}));
}

TEST_F(DiphoneSynth, MissingUnitsFallBackToShorterOnes) {
  ASSERT_EQ(engines::DiphoneStart(), 0);
  engines::DiphoneSetTuning(0, 0, 0);
  // missing lists the units reported through the hook. Units replaced by shorter ones are not
  // reported. The factors give the lengths: 1000 * 0.9 = 900, 200 * 0.9 = 180, 700 * 0.9 = 630 and
  // 500 * 0.7 = 350.
  struct Case {
    const char* phonemes;
    Runs runs;
    std::vector<std::string> missing;
  } cases[] = {
      // $KAZA: the last vowel split off, $KAZ shortened by 0.9
      {"[kAza]", {{14, 900}, {10, 500}}, {}},
      // $KOCIRC: $K at 0.9, then $OCIRC
      {"[ko^]", {{11, 180}, {15, 400}}, {}},
      // $MATIL: the closed vowel, then the nasal murmur at 0.9
      {"[ma~]", {{16, 630}, {17, 180}}, {}},
      // unknown two-character unit: a noise burst
      {"[p]", {{-1, 300}}, {"$p"}},
      // a longer unknown unit that cannot be decomposed plays nothing
      {"[k^]", {}, {"$kCIRC"}},
      // final s split off at 0.7 before it; $S is missing
      {"[as]", {{10, 350}, {-1, 300}}, {"$s"}},
  };
  for (const Case& c : cases) {
    // The hook only appends, so the names from the previous case have to go first.
    missing.clear();
    EXPECT_EQ(Speak(c.phonemes), c.runs) << c.phonemes;
    EXPECT_EQ(missing, c.missing) << c.phonemes;
  }
}

TEST_F(DiphoneSynth, RecordedLettersPausesAndWordGap) {
  ASSERT_EQ(engines::DiphoneStart(), 0);
  engines::DiphoneSetTuning(0, 0, 150);
  // The character's code names the recorded file: B is 66, so _66.wav is played. The third tuning
  // value of 150 puts 100 samples of silence between the words.
  EXPECT_EQ(Speak("[ /_B][ /_B]"), (Runs{{66, 250}, {128, 100}, {66, 250}}));
  EXPECT_EQ(Speak("[ /_,]"), (Runs{{128, 4000}}));
  // Without pauses the comma, code 44, is spoken from its recorded file instead of giving 4000
  // samples of silence.
  EXPECT_EQ(Speak("[ /_,]", true), (Runs{{44, 150}}));
  // The pauses and the word gaps between them are all 128, so they merge into one run of 22200.
  EXPECT_EQ(Speak("[ /_.][ /_;][ /_:]"), (Runs{{128, 8000 + 100 + 6000 + 100 + 8000}}));
  engines::DiphoneSetTuning(0, 0, 99);
  // At 99 the word gap disappears and the two units join into one run.
  EXPECT_EQ(Speak("[a][a]"), (Runs{{10, 1000}}));
  missing.clear();
  Speak("[ /_\xE9]");  // no recorded file for code 233, three-character name: nothing
  // The byte counts as unsigned: E9 is 233, not a negative number.
  EXPECT_EQ(missing, std::vector<std::string>{"_233"});
}

TEST_F(DiphoneSynth, LongAudioIsPlayedAsSeveralImagesOfAtMost64000Bytes) {
  ASSERT_EQ(engines::DiphoneStart(), 0);
  engines::DiphoneSetTuning(0, 0, 0);
  // Four units of 40000 samples make 160000. An image has room for 64000 - 44 = 63956, so at least
  // three are needed; the single run shows that nothing is lost or inserted where they meet.
  Runs runs = Speak("[lOngo][lOngo][lOngo][lOngo]");
  EXPECT_EQ(runs, (Runs{{18, 160000}}));
  ASSERT_GE(images.size(), 3u);
  // The wait comes between images only, not after the last one.
  EXPECT_EQ(waits, int(images.size()) - 1);  // each full image is heard before the next is built
  for (const Bytes& image : images) {
    EXPECT_LE(image.size(), 64000u);
    ASSERT_GE(image.size(), 44u);
    EXPECT_EQ(std::string(image.begin(), image.begin() + 4), "RIFF");
    // Header fields are stored lowest byte first: the data size is at byte 40, the rate at 24 and
    // the bits per sample at 34.
    std::uint32_t data = image[40] | image[41] << 8 | image[42] << 16 | std::uint32_t(image[43]) << 24;
    std::uint32_t rate = image[24] | image[25] << 8 | image[26] << 16;
    EXPECT_EQ(data + 44, image.size());
    EXPECT_EQ(rate, 11025u);
    EXPECT_EQ(image[34], 8);
  }
}

}  // namespace
