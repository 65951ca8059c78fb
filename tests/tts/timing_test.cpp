#include <gtest/gtest.h>

#include <vector>

#include "tests/tts/tts_fixture.h"
#include "tts/prosody.h"
#include "tts/timing.h"

namespace {

using Lines = std::vector<std::string>;

class Timing : public ::testing::Test {
 protected:
  void SetUp() override {
    // A pitch level is an index into TABHERTZ, counted from 0, so level 3 means 90% of the 230 Hz
    // base. Phonemes without a duration of their own, such as a and z, come out at 100 before
    // scaling.
    ASSERT_TRUE(tts::LoadProsodyConfig(WriteDataFile("timing.pro",
                                                     "[DURAÇÃO]\n"
                                                     "k=80\n"
                                                     "_.=400\n"
                                                     "[CHAVES]\n"
                                                     "[PROSÓDIA]\n"
                                                     "HERTZ=230\n"
                                                     "TABHERTZ=0,80,85,90,95,100,105,110,120,0\n")));
    // Every pair of the phonemes used here, so that nothing is bridged unless a test wants it.
    std::string pairs;
    for (const char* a : {"_", "k", "a", "z", "b", "o", "r2", "y"})
      for (const char* b : {"_", "k", "a", "z", "b", "o", "r2", "y"})
        pairs += std::string(a) + "-" + b + "\n";
    ASSERT_TRUE(tts::LoadDiphoneList(WriteDataFile("all.dfn", pairs)));
    tts::BuildMbrolaLines({""}, 1.0, 1.0);  // no phoneme carried over from another test
  }
};

TEST_F(Timing, DurationsAndPitchTargetsOfAStressedWord) {
  // Levels 3, 5 and 7 give 207, 230 and 253 Hz for the first, the stressed and the last phoneme.
  // Stress multiplies the duration by 1.45, and the syllable mark on z ends that lengthening.
  EXPECT_EQ(tts::BuildMbrolaLines({";357|casa", "k", ">a", W("¨z"), "a", ""}, 1.0, 1.0),
            (Lines{";casa", "k 80 50 207", "a 145 80 230", "z 100", "a 100 50 253", ""}));
  // Without a syllable mark the lengthening lasts to the end of the word.
  EXPECT_EQ(tts::BuildMbrolaLines({";357|casa", "k", ">a", "z", "a", ""}, 1.0, 0.8),
            (Lines{";casa", "k 64 50 207", "a 116 80 230", "z 116", "a 116 50 253", ""}));
}

TEST_F(Timing, RateAndPitchFactors) {
  EXPECT_EQ(tts::BuildMbrolaLines({";555|bo", "b", ">o", ""}, 2.0, 0.6),
            (Lines{";bo", "b 60 50 460", "o 87 40 460 100 460", ""}));
  // Pitch 0% (levels 0 and 9) gives no target; a word without stress gets only its first target.
  EXPECT_EQ(tts::BuildMbrolaLines({";095|ba", "b", "a", "", ";905|o", "o", ""}, 1.0, 1.0),
            (Lines{";ba", "b 100", "a 100", "", ";o", "o 100", ""}));
}

TEST_F(Timing, LongWordsAreShortenedBeforeTheStress) {
  // The comment entry ";word" counts the ';': 13 letters make 14, 9 letters make 10.
  EXPECT_EQ(tts::BuildMbrolaLines({";555|abcdefghijklm", "b", "b", ">a", "b", ""}, 1.0, 0.8),
            (Lines{";abcdefghijklm", "b 64 50 230", "b 64", "a 116 80 230", "b 116 50 230", ""}));
  EXPECT_EQ(tts::BuildMbrolaLines({";555|abcdefghi", "b", ">a", "b", ""}, 1.0, 1.0),
            (Lines{";abcdefghi", "b 90 50 230", "a 145 80 230", "b 145 50 230", ""}));
  EXPECT_EQ(tts::BuildMbrolaLines({";555|abcdefgh", "b", ">a", "b", ""}, 1.0, 1.0),
            (Lines{";abcdefgh", "b 100 50 230", "a 145 80 230", "b 145 50 230", ""}));
}

// A word ending on its stressed vowel gets both its stressed and its end level inside that vowel,
// so that a question still rises on "bem?"; each stressed word of a sentence lowers the next ones
// by 0.6 semitone, seven words at most, and a phrase boundary starts again from the top.
TEST_F(Timing, EndLevelOnAFinalStressedVowelAndDeclination) {
  EXPECT_EQ(tts::BuildMbrolaLines({";358|bem", "b", ">a", ""}, 1.0, 1.0),
            (Lines{";bem", "b 100 50 207", "a 145 40 230 100 276", ""}));
  Lines words;
  for (int i = 0; i < 9; ++i) words.insert(words.end(), {";555|ba", "b", ">a", ""});
  words.insert(words.end(), {";555|", "_", "", ";555|ba", "b", ">a", ""});
  Lines firstTargets;
  for (const std::string& line : tts::BuildMbrolaLines(words, 1.0, 1.0))
    if (line.starts_with("b ")) firstTargets.push_back(line.substr(line.rfind(' ') + 1));
  EXPECT_EQ(firstTargets, (Lines{"230", "222", "214", "207", "200", "193", "186", "180", "180", "230"}));
}

TEST_F(Timing, Pauses) {
  // "__" has no duration in the settings and gets 100, "_." gets its configured 400, and "_ 300"
  // brings its own. The closing "_" follows the end of a word and has no target.
  EXPECT_EQ(tts::BuildMbrolaLines({";555|", "__", "", ";555|.", "_.", ";555|", "_ 300", "", "_"},
                                  1.0, 1.0),
            (Lines{";", "_ 100 50 230", "", ";.", "_ 400 50 230", ";", "_ 300 50 230", "",
                   "_ 100"}));
}

TEST_F(Timing, HugeDurationsAreScaledInFull) {
  // The products are cut to whole numbers and can exceed 32 bits: 2147483647 × 0.8 gives
  // 1717986917, and the pause after the stress, 2147483647 × 1.45, gives 3113851288.
  ASSERT_TRUE(tts::LoadProsodyConfig(WriteDataFile("huge.pro", "[DURAÇÃO]\n"
                                                               "b=2147483647\n"
                                                               "a=30000000\n"
                                                               "[CHAVES]\n"
                                                               "[PROSÓDIA]\n"
                                                               "TABHERTZ=0,80,85,90,95,100,105,110,120,0\n")));
  // An explicit pause past what an int holds is taken at the largest int.
  EXPECT_EQ(tts::BuildMbrolaLines({";555|abcdefghijklm", "b", ">a", "_ 99999999999", ""}, 1.0, 1.0),
            (Lines{";abcdefghijklm", "b 1717986917 50 230", "a 43500000 80 230", "_ 3113851288 50 230", ""}));
}

TEST_F(Timing, MissingDiphonesAreBridged) {
  // Outer spaces, upper case, a space in place of the hyphen and text after the pair must not keep
  // a pair from being recognised.
  ASSERT_TRUE(tts::LoadDiphoneList(WriteDataFile("some.dfn",
                                                 "! comment\n"
                                                 "* comment\n"
                                                 "; comment\n"
                                                 "\n"
                                                 "  _-K  \n"
                                                 "k A\n"
                                                 "a-r2 extra text\n"
                                                 "r2-_\n"
                                                 "o-y\n")));
  tts::BuildMbrolaLines({""}, 1.0, 1.0);
  // r2-o is not listed but r2-_ is, so a pause of 50 goes between them. Neither o-b nor o-_ is
  // listed but o-y is, so y is the bridge there.
  EXPECT_EQ(tts::BuildMbrolaLines({"k", "a", "r2", "o", "b", ""}, 1.0, 1.0),
            (Lines{"k 80 50 230", "a 100", "r2 100", "_ 50", "o 100", "y 50", "b 100", ""}));
  ASSERT_TRUE(tts::LoadDiphoneList(WriteDataFile("none.dfn", "")));
  // An empty list loads successfully, and the pause then serves as the bridge although no pair
  // with it is listed.
  EXPECT_EQ(tts::BuildMbrolaLines({"k", ""}, 1.0, 1.0), (Lines{"_ 50", "k 80 50 230", ""}));
  EXPECT_FALSE(tts::LoadDiphoneList("/nonexistent/portug.dfn"));
}

TEST_F(Timing, TheLastPhonemeCarriesOverToTheNextUtterance) {
  ASSERT_TRUE(tts::LoadDiphoneList(WriteDataFile("pauses.dfn", "_-k\nk-_\n")));
  // No empty entry closes this list, so its pause is still the previous phoneme when the next call
  // starts.
  tts::BuildMbrolaLines({";555|", "__"}, 1.0, 1.0);
  // The comment entry checks "_-_" (the pause that ended the previous utterance): missing here.
  EXPECT_EQ(tts::BuildMbrolaLines({";555|k", "k", "_"}, 1.0, 1.0),
            (Lines{"_ 50", ";k", "k 80 50 230", "_ 100"}));
}

}  // namespace
