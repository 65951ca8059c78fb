// Numbers, time and date by recorded words: the words, the files they name, and how the
// recordings are joined into sounds.
#include "speech/recorded_numbers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>

namespace speech {
void PrintTo(const TSpokenStep& step, std::ostream* out) {
  *out << (step.Kind == TSpokenStep::TKind::Words ? "words \"" : "prompt \"") << step.Text << '"'
       << (step.Feminine ? " feminine" : "");
}
}  // namespace speech

namespace {

using speech::TSpokenStep;

// Scale words keep a trailing space when nothing follows, as in "mil ". In these cases "e" comes
// before the last group when that group is a single word: 2500 gives "mil e quinhentos", but 2510
// gives "mil quinhentos e dez".
TEST(RecordedNumbers, Words) {
  // The accented letters are single bytes. The literals are split after \xF5 because the "e" that
  // follows is a hexadecimal digit and would be taken into the escape; \xE3 is followed by "o" and
  // needs no split.
  struct Case {
    std::uint64_t number;
    const char* words;
  } cases[] = {
      {0, "zero"},
      {1, "um"},
      {12, "doze"},
      {17, "dezessete"},
      {20, "vinte"},
      {21, "vinte e um"},
      {100, "cem"},
      {101, "cento e um"},
      {115, "cento e quinze"},
      {200, "duzentos"},
      {999, "novecentos e noventa e nove"},
      {1000, "mil "},
      {1001, "mil e um"},
      {1230, "mil duzentos e trinta"},
      {2010, "dois mil e dez"},
      {2500, "dois mil e quinhentos"},
      {2510, "dois mil quinhentos e dez"},
      {21500, "vinte e um mil e quinhentos"},
      {100000, "cem mil "},
      {1000000, "um milh\xE3o "},
      {2000001, "dois milh\xF5" "es e um"},
      {1001000, "um milh\xE3o e um mil "},
      {3000100, "tres milh\xF5" "es e cem"},
      {1000000000000, "um trilh\xE3o "},
      {999999999999999,
       "novecentos e noventa e nove trilh\xF5" "es novecentos e noventa e nove bilh\xF5"
       "es novecentos e noventa e nove milh\xF5" "es novecentos e noventa e nove mil "
       "novecentos e noventa e nove"},
  };
  for (const Case& c : cases) EXPECT_EQ(speech::RecordedNumberWords(c.number), c.words) << c.number;
}

// The longer names stop at eight characters with the underscore. Both 16 and 17 begin with
// "dezesse", so a plain cut would give them one file; 17 therefore has "_dezeset" and 16
// "_dezesse".
TEST(RecordedNumbers, FilesOfTheWords) {
  struct Case {
    std::uint64_t number;
    // Gender is applied when words become files, not in the words themselves: "um" stays "um" and
    // turns into "_uma.wav". Two million keeps "_dois.wav" even when feminine, because there the
    // number counts the millions.
    bool feminine;
    std::vector<std::string> files;
  } cases[] = {
      {0, false, {"_zero.wav"}},
      {17, false, {"_dezeset.wav"}},
      {16, false, {"_dezesse.wav"}},
      {400, false, {"_quatroc.wav"}},
      {1, true, {"_uma.wav"}},
      {2, true, {"_duas.wav"}},
      {21, true, {"_vinte.wav", "_e.wav", "_uma.wav"}},
      {12, true, {"_doze.wav"}},
      {1, false, {"_um.wav"}},
      {1000, false, {"_mil.wav"}},
      {1000000, false, {"_um.wav", "_milhao.wav"}},
      {2000000, true, {"_dois.wav", "_milhoes.wav"}},
  };
  // The words go straight from one function to the other, so this also checks that the trailing
  // space of "mil " names no extra file.
  for (const Case& c : cases)
    EXPECT_EQ(speech::RecordedWordFiles(speech::RecordedNumberWords(c.number), c.feminine), c.files)
        << c.number << (c.feminine ? " feminine" : "");
}

TEST(RecordedNumbers, TimeSteps) {
  using Kind = TSpokenStep::TKind;
  struct Case {
    int hour, minute;
    bool speak_everything;
    std::vector<TSpokenStep> steps;
  } cases[] = {
      {14, 30, false,
       {{Kind::Words, "quatorze", true}, {Kind::Prompt, "_EHORA"}, {Kind::Words, "trinta"}}},
      {14, 30, true,
       {{Kind::Words, "quatorze", true},
        {Kind::Prompt, "_horas"},
        {Kind::Words, "trinta"},
        {Kind::Prompt, "_minutos"}}},
      {1, 0, false, {{Kind::Words, "um", true}, {Kind::Prompt, "_hora"}}},
      {0, 1, true,
       {{Kind::Words, "zero", true},
        {Kind::Prompt, "_hora"},
        {Kind::Words, "um"},
        {Kind::Prompt, "_minuto"}}},
      {2, 0, true, {{Kind::Words, "dois", true}, {Kind::Prompt, "_horas"}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(speech::TimeSteps(c.hour, c.minute, c.speak_everything), c.steps)
        << c.hour << ":" << c.minute;
  // 1:00 feminine: the hour's file is "_uma".
  EXPECT_EQ(speech::RecordedWordFiles(speech::TimeSteps(1, 0, false)[0].Text, true),
            std::vector<std::string>{"_uma.wav"});
}

TEST(RecordedNumbers, DateSteps) {
  using Kind = TSpokenStep::TKind;
  EXPECT_EQ(speech::DateSteps(1, 3, 2010),
            (std::vector<TSpokenStep>{{Kind::Prompt, "_Segunda"},
                                      {Kind::Prompt, "_primeir"},
                                      {Kind::Prompt, "_de"},
                                      {Kind::Prompt, "_Marco"},
                                      {Kind::Prompt, "_de"},
                                      {Kind::Words, "dois mil e dez"}}));
  EXPECT_EQ(speech::DateSteps(15, 2, 2024),
            (std::vector<TSpokenStep>{{Kind::Prompt, "_Quinta"},
                                      {Kind::Words, "quinze"},
                                      {Kind::Prompt, "_de"},
                                      {Kind::Prompt, "_Feverei"},
                                      {Kind::Prompt, "_de"},
                                      {Kind::Words, "dois mil e vinte e quatro"}}));
  EXPECT_EQ(speech::DateSteps(7, 9, 2025)[3].Text, "_Setembr");
  EXPECT_EQ(speech::DateSteps(7, 9, 2025)[0].Text, "_Domingo");
  // An impossible date still speaks its parts but no weekday or month.
  EXPECT_EQ(speech::DateSteps(2, 13, 2024).size(), 4u);
}

class RecordedWordSounds : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder,
    // which TearDown deletes whole.
    folder_ = std::filesystem::temp_directory_path() /
              ("numbers_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // A recording of the given number of samples, every sample holding fill.
  void Record(const std::string& file, std::size_t samples, std::uint8_t fill) {
    std::ofstream out(folder_ / file, std::ios::binary);
    // The first 44 bytes take the place of a WAV header but hold no valid values, so the lengths
    // and rates found in the joined sounds cannot have been copied from here. Each sample is one
    // byte.
    out << std::string(44, 'H') << std::string(samples, static_cast<char>(fill));
  }
  std::vector<std::vector<std::uint8_t>> Images(const char* words, bool feminine = false) {
    // The folder goes in with a slash at its end, which string() does not give for this path.
    return speech::RecordedWordImages(words, feminine, folder_.string() + "/");
  }
  static std::uint32_t Field(const std::vector<std::uint8_t>& image, std::size_t at) {
    std::uint32_t value;
    // Copying the bytes avoids a misaligned read. The value comes out in the machine's byte order,
    // which matches WAV's on little-endian machines. The image must hold at least at + 4 bytes.
    std::memcpy(&value, image.data() + at, 4);
    return value;
  }

  std::filesystem::path folder_;
};

// The first two words make 12000 + 8000 = 20000 samples. Adding 15000 would give 35000, so the
// third word starts a new piece whole instead of filling up the first.
TEST_F(RecordedWordSounds, WordsJoinIntoPiecesOfAtMost30000Samples) {
  Record("_vinte.wav", 12000, 1);
  Record("_e.wav", 8000, 2);
  Record("_uma.wav", 15000, 3);
  auto images = Images("vinte e um", true);
  // An assertion that ends the test here keeps the lines below from indexing pieces that do not
  // exist.
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0].size(), 44u + 20000);
  EXPECT_EQ(Field(images[0], 40), 20000u);  // data length
  EXPECT_EQ(Field(images[0], 24), 11025u);  // sample rate
  EXPECT_EQ(images[0][44], 1);
  EXPECT_EQ(images[0][44 + 11999], 1);
  // The second word's samples begin right after the last of the first, with no header or gap
  // between them.
  EXPECT_EQ(images[0][44 + 12000], 2);
  EXPECT_EQ(images[1].size(), 44u + 15000);
  EXPECT_EQ(images[1][44], 3);
}

// The limit is inclusive: 10000 + 20000 is exactly 30000 and still makes one piece.
TEST_F(RecordedWordSounds, ExactFitStaysInOnePiece) {
  Record("_dois.wav", 10000, 1);
  Record("_mil.wav", 20000, 2);
  auto images = Images("dois mil ");
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(Field(images[0], 40), 30000u);
}

TEST_F(RecordedWordSounds, MissingShortAndLongRecordings) {
  Record("_cem.wav", 100, 1);
  // Five bytes are fewer than the 44 of a header, so this file counts as having no recording, just
  // as the absent "_tres.wav" does.
  std::ofstream(folder_ / "_mil.wav", std::ios::binary) << "short";
  Record("_um.wav", 70000, 4);
  EXPECT_TRUE(Images("tres mil").empty());
  // The 70000-sample recording is cut into full pieces; its rest shares a piece with the next word.
  auto images = Images("cem tres um cem");
  // The first "cem" makes a piece of 100, since 70000 more cannot join it. The long recording
  // gives 30000, 30000 and a rest of 10000, and the last "cem" brings that to 10100. The missing
  // "tres" is passed over without stopping the others.
  ASSERT_EQ(images.size(), 4u);
  EXPECT_EQ(Field(images[0], 40), 100u);
  EXPECT_EQ(Field(images[1], 40), 30000u);
  EXPECT_EQ(Field(images[2], 40), 30000u);
  EXPECT_EQ(Field(images[3], 40), 10100u);
  // The first and last samples show the order within the shared piece: the rest of "um" (4), then
  // "cem" (1).
  EXPECT_EQ(images[3][44], 4);
  EXPECT_EQ(images[3].back(), 1);
}

}  // namespace
