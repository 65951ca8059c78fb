/*
 * Drives the speech engine from start to close, first against a fake synthesizer library whose
 * samples are known in advance, then against the real one with a real voice. The fixture builds a
 * temporary data folder, points AUDIRA_DATA at it and installs a sink that records what would be
 * played. Tests put a library and voice in place, start the engine, speak, and then compare
 * recorded images or the written file byte by byte. Engine, output path and sink are process-wide
 * state, so the order of setting, starting and closing matters.
 */
#include "tts/mbrola_driver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/wave_header.h"
#include "sound/sink.h"
#include "tts/language_files.h"
#include "tests/tts/tts_fixture.h"

namespace {

namespace fs = std::filesystem;

const std::string kLanguage = std::string(LIVRAUD_BINARY_DIR) + "/share/audira/tarlatts/portug";

// A file that cannot be opened gives an empty vector, so callers check the size before indexing.
std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The play sink of the tests: keeps each block as a wave image, always busy, counts its stops.
class TImageSink final : public sound::TSink {
 public:
  explicit TImageSink(std::vector<std::vector<std::uint8_t>>& images) : images_(images) {}
  bool Write(const sound::TPcmFormat& format, std::span<const std::uint8_t> samples) override {
    std::vector<std::uint8_t> image(platform::WaveHeaderSize);
    // The header is built in front of the samples so that each block can be parsed by FindWaveData
    // like a complete wave file.
    platform::BuildWaveHeader(image.data(), std::uint32_t(samples.size()), format.Rate, format.Channels,
                              format.Bits, format.BytesPerFrame());
    image.insert(image.end(), samples.begin(), samples.end());
    images_.push_back(std::move(image));
    return true;
  }
  bool Busy() override { return true; }
  void Stop() override { ++Stops; }
  int Stops = 0;

 private:
  // Held by reference, so the vector must outlive the sink.
  std::vector<std::vector<std::uint8_t>>& images_;
};

// Reads a little-endian value: 00 7D 00 00 gives 32000. The top byte is widened to unsigned before
// the shift, because shifting it as an int could reach the sign bit.
std::uint32_t Word32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | std::uint32_t{bytes[at + 3]} << 24;
}

// A data folder whose tarlatts/ holds a synthesizer library and a voice "teste" that gives
// the number of samples the library produces per utterance and a phoneme it refuses; the wave
// output records images.
class Engine : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tts_engine_XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs a writable string rather than a literal.
    root_ = mkdtemp(pattern.data());
    fs::create_directories(root_ / "tarlatts");
    ::setenv("AUDIRA_DATA", root_.c_str(), 1);
    // The path outlives a test, and one test below ends with an unusable one, so it is reset here
    // before each start.
    tts::SetOutputFile("");
    tts::SetPlaySink(&sink_);
  }
  void TearDown() override {
    // The engine is closed while its sink is still installed. The sink is then detached, since it
    // is a member that dies with the fixture.
    tts::TtsClose();
    tts::SetPlaySink(nullptr);
    ::unsetenv("AUDIRA_DATA");
    fs::remove_all(root_);
  }

  // The voice file is plain text that the fake's init_MBR parses: "3000 k" means 3000 samples per
  // utterance and a refusal of lines starting with "k ". Without a phoneme no line is refused.
  // Call it before Start, which loads both files.
  void UseLibrary(const char* built, int samples, const std::string& refused_phoneme = "") {
    fs::copy_file(built, root_ / "tarlatts" / tts::kMbrolaLibraryName, fs::copy_options::overwrite_existing);
    std::ofstream(root_ / "tarlatts" / "teste") << samples << " " << refused_phoneme;
  }
  bool Start() {
    return tts::TtsStart("teste", kLanguage + ".nrl", kLanguage + ".exc", kLanguage + ".abr",
                         kLanguage + ".pro", kLanguage + ".dfn");
  }

  fs::path root_;
  std::size_t PlayedBytes() const {
    std::size_t bytes = 0;
    for (const auto& image : images_) bytes += image.size() - platform::WaveHeaderSize;
    return bytes;
  }

  std::vector<std::vector<std::uint8_t>> images_;
  TImageSink sink_{images_};
  // A reference into sink_, which must therefore stay declared above it.
  int& stops_ = sink_.Stops;
  bool fast_ = true;
  bool compress_ = true;
};

// The incomplete library lacks appendf0_Phone. A failed bind must leave nothing bound, so that the
// complete library copied to the same path can start afterwards.
TEST_F(Engine, LibraryLackingOneNameIsReleasedAndTheStartFails) {
  UseLibrary(FAKE_MBROLA_INCOMPLETE, 100);
  EXPECT_EQ(tts::TtsFolder(), (root_ / "tarlatts").string());
  EXPECT_FALSE(tts::BindMbrola());
  EXPECT_FALSE(tts::MbrolaBound());
  EXPECT_FALSE(Start());

  UseLibrary(FAKE_MBROLA, 100);
  EXPECT_TRUE(Start());
  EXPECT_TRUE(tts::MbrolaBound());
}

TEST_F(Engine, AudioIsHandedOverInImagesUnder64000BytesInOrderAndShortAudioIsPadded) {
  struct Case {
    int samples;
    std::size_t played_bytes;
  };
  // A sample takes two bytes. 75000 samples give 150000 bytes, which need several images; 50
  // samples give 100 bytes, padded to 256; 128 fill 256 exactly, and 129 give 258 with no padding.
  for (Case c : {Case{75000, 150000}, Case{50, 256}, Case{128, 256}, Case{129, 258}}) {
    SCOPED_TRACE(c.samples);
    UseLibrary(FAKE_MBROLA, c.samples);
    ASSERT_TRUE(Start());
    // Images pile up across cases, so those of the previous case are dropped.
    images_.clear();
    ASSERT_TRUE(tts::TtsSpeak(W("A casa é bela.")));
    std::size_t total = 0;
    // Runs on across images, so a lost, repeated or swapped block shows up as a wrong value. It
    // starts at 1 like the fake's counter.
    int expected = 1;
    for (const auto& image : images_) {
      auto wave = platform::FindWaveData(image);
      ASSERT_TRUE(wave);
      EXPECT_EQ(wave->Format.Rate, 16000);
      EXPECT_EQ(wave->Format.Bits, 16);
      EXPECT_EQ(wave->Format.Channels, 1);
      ASSERT_EQ(wave->DeclaredLength, wave->Samples.size());
      EXPECT_LT(wave->Samples.size(), tts::kPlayImageBytes);
      for (std::size_t i = 0; i + 1 < wave->Samples.size(); i += 2, ++expected) {
        int value = wave->Samples[i] | wave->Samples[i + 1] << 8;
        // Past the utterance only zero padding may follow. The mask repeats the fake's wrap, where
        // sample 32768 reads as 0.
        ASSERT_EQ(value, expected > c.samples ? 0 : expected & 0x7fff) << "byte " << total + i;
      }
      total += wave->Samples.size();
    }
    EXPECT_EQ(total, c.played_bytes);
    EXPECT_TRUE(fast_ && compress_) << "the speed switches are given back";
    // Closing here makes the next case load its own voice file with the new sample count.
    tts::TtsClose();
  }
}

TEST_F(Engine, RefusedLineRestartsTheSynthesizerAndTheRestOfTheTextIsStillSpoken) {
  UseLibrary(FAKE_MBROLA, 3000, "k");
  ASSERT_TRUE(Start());
  // "casa" contains the refused phoneme k, so the call reports failure although the rest is
  // spoken.
  EXPECT_FALSE(tts::TtsSpeak(W("A casa é bela.")));
  EXPECT_TRUE(tts::MbrolaBound());
  // A closed fake refuses every line until it is given a voice again, so these 6000 bytes show
  // that the restart did so.
  EXPECT_EQ(PlayedBytes(), 2u * 3000) << "the voice given again to the library bound anew";
  images_.clear();
  EXPECT_TRUE(tts::TtsSpeak(W("Olá, Maria.")));
  EXPECT_EQ(PlayedBytes(), 2u * 3000);
}

TEST_F(Engine, LanguageFilesAreFoundFromTheFolderAndBaseName) {
  UseLibrary(FAKE_MBROLA, 10);
  const fs::path engine = root_ / "tarlatts";
  const fs::path own = root_ / "lingua";
  fs::create_directories(own / "tarlatts");
  // Only rule files are created, so they alone can decide the folder; the other four paths differ
  // just in extension. "outra" lies only in the tarlatts subfolder and must be found there.
  for (const fs::path& rules : {engine / "voz.nrl", own / "voz.nrl", own / "tarlatts" / "outra.nrl"})
    std::ofstream(rules) << "";
  struct Case {
    std::string folder, base;
    fs::path expected;  // the common path of the five files
  };
  for (const Case& c : {Case{"", "voz", engine / "voz"},
                        Case{"", "", engine / "tarlatts" / "portug"},
                        Case{own.string(), "voz", own / "voz"},
                        Case{own.string() + "/", "outra", own / "tarlatts" / "outra"}}) {
    SCOPED_TRACE(c.folder + " " + c.base);
    const tts::TLanguageFiles files = tts::FindLanguageFiles(c.folder, c.base);
    const std::string path = c.expected.string();
    EXPECT_EQ(files.Rules, path + ".nrl");
    EXPECT_EQ(files.Exceptions, path + ".exc");
    EXPECT_EQ(files.Abbreviations, path + ".abr");
    EXPECT_EQ(files.Prosody, path + ".pro");
    EXPECT_EQ(files.Diphones, path + ".dfn");
  }
}

TEST_F(Engine, BlankTextPlaysNothingAndBusyAndStopAskTheWaveOutput) {
  UseLibrary(FAKE_MBROLA, 10);
  ASSERT_TRUE(Start());
  EXPECT_TRUE(tts::TtsSpeak(" \t "));
  EXPECT_TRUE(images_.empty());
  // The recording sink always answers busy, so true here shows that the question reached it.
  EXPECT_TRUE(tts::TtsIsBusy());
  tts::TtsStop();
  EXPECT_EQ(stops_, 1);
}

TEST_F(Engine, FileOutputHoldsAnEmptyHeaderUntilClosed) {
  UseLibrary(FAKE_MBROLA, 3000);
  const fs::path file = root_ / "fala.wav";
  tts::SetOutputFile(file.string());
  ASSERT_TRUE(Start());
  ASSERT_TRUE(tts::TtsSpeak(W("Olá.")));
  ASSERT_TRUE(tts::TtsSpeak(W("Até logo.")));
  // With file output the sink is bypassed: it would answer busy, and its stop count and images
  // stay untouched.
  EXPECT_FALSE(tts::TtsIsBusy());
  tts::TtsStop();
  EXPECT_EQ(stops_, 0);
  EXPECT_TRUE(images_.empty());
  std::vector<std::uint8_t> before = ReadBytes(file);
  ASSERT_GE(before.size(), 44u);
  // Offset 40 holds the data length and offset 4 the RIFF length, which is 36 plus the data. Both
  // are filled in on close.
  EXPECT_EQ(Word32(before, 40), 0u);
  EXPECT_EQ(Word32(before, 4), 36u);

  tts::TtsClose();
  std::vector<std::uint8_t> after = ReadBytes(file);
  // Both texts go into one file: 2 utterances of 3000 samples at 2 bytes make 12000 bytes after
  // the 44-byte header.
  ASSERT_EQ(after.size(), 44u + 2 * 3000 * 2);
  auto wave = platform::FindWaveData(after);
  ASSERT_TRUE(wave);
  EXPECT_EQ(wave->Format.Rate, 16000);
  EXPECT_EQ(Word32(after, 40), 12000u);
  EXPECT_EQ(Word32(after, 4), 12036u);
  EXPECT_EQ(Word32(after, 28), 32000u) << "byte rate";
  EXPECT_EQ(after[32], 2) << "block alignment";

  // An output file that cannot be created already fails the start, not the first utterance.
  tts::SetOutputFile((root_ / "no-such-folder" / "x.wav").string());
  EXPECT_FALSE(Start());
}

// The real synthesizer and voice of the build: the images played are the file's samples.
TEST(EngineWithVoice, PlaysWhatItWritesToAFile) {
  ::unsetenv("AUDIRA_DATA");
  const fs::path file = fs::temp_directory_path() / "tts_engine_voice.wav";
  const std::string text = W("Era uma vez um gato que morava numa casa amarela, perto do rio. "
                             "Todos os dias ele saía cedo e só voltava à noite.");
  auto start = [] {
    return tts::TtsStart("br4", kLanguage + ".nrl", kLanguage + ".exc", kLanguage + ".abr",
                         kLanguage + ".pro", kLanguage + ".dfn");
  };
  tts::SetOutputFile(file.string());
  ASSERT_TRUE(start());
  ASSERT_TRUE(tts::TtsSpeak(text));
  tts::TtsClose();
  std::vector<std::uint8_t> written = ReadBytes(file);
  fs::remove(file);
  // More than 150000 bytes cannot fit in two images below the limit, which is what the count of at
  // least three relies on. It also makes skipping the header below valid.
  ASSERT_GT(written.size(), 44u + 150000);

  std::vector<std::vector<std::uint8_t>> blocks;
  TImageSink sink(blocks);
  tts::SetPlaySink(&sink);
  tts::SetOutputFile("");
  ASSERT_TRUE(start());
  ASSERT_TRUE(tts::TtsSpeak(text));
  tts::TtsClose();
  // The sink is local to this test and must be detached before it goes out of scope.
  tts::SetPlaySink(nullptr);
  std::vector<std::uint8_t> played;
  std::size_t images = 0;
  for (const std::vector<std::uint8_t>& image : blocks) {
    auto wave = platform::FindWaveData(image);
    ASSERT_TRUE(wave);
    EXPECT_LT(wave->Samples.size(), tts::kPlayImageBytes);
    played.insert(played.end(), wave->Samples.begin(), wave->Samples.end());
    ++images;
  }
  EXPECT_GE(images, 3u);
  // The four-iterator form also fails on unequal lengths; the size check after it shows the two
  // lengths.
  EXPECT_TRUE(std::equal(played.begin(), played.end(), written.begin() + 44, written.end()));
  EXPECT_EQ(played.size(), written.size() - 44);
}

}  // namespace
