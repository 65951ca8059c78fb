// The eSpeak NG voices through the dispatcher, with the real library and the installed voices;
// what they said is taken from the capture output.
#include "engines/espeak_engine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "console/console.h"
#include "console/keyboard.h"
#include "console/message_pump.h"
#include "engines/dispatcher.h"
#include "engines/system_voices.h"
#include "platform/event_loop.h"
#include "platform/wave_header.h"
#include "tests/sound/capture_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

const std::string kShort = "Bom dia.";
const std::string kSentence = "O livro foi convertido e salvo na pasta de documentos. ";

std::string Repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// Milliseconds since start.
double Since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs the real voices with their sound going to a capture. Captured() gives the bytes heard,
// 16-bit mono at 22050 Hz and so 44100 bytes a second; Logged() gives the log entries that begin
// with a prefix. Each StartCapture begins afresh, so a test that needs one text alone restarts it
// first.
class EspeakVoices : public sound_test::CaptureTest {
 protected:
  void SetUp() override {
    engines::InstallSystemVoices();
    StartCapture();
  }
  void TearDown() override {
    // Closing waits for speech still playing, so it comes before the base class takes the capture
    // down.
    engines::EngineClose();
    engines::EngineKind = 5;
    CaptureTest::TearDown();
  }

  // Waits (pumping events) until the engine is silent; false after 30 s.
  static bool WaitSilent() {
    auto start = Clock::now();
    // The loop needs no pause of its own, because the busy test handles events and waits about 20
    // ms while the voice speaks.
    while (engines::EngineIsBusy(false))
      if (Since(start) > 30000) return false;
    return true;
  }

  // The samples heard when the voice speaks the text, from a fresh capture.
  std::vector<std::uint8_t> Heard(int voice, int rate, const std::string& text, int kind = 5) {
    StartCapture();
    EXPECT_TRUE(engines::EngineOpen(voice, rate, 0, "", kind));
    engines::EngineSpeak(text);
    EXPECT_TRUE(WaitSilent());
    engines::EngineClose();
    return Captured();
  }
};

TEST_F(EspeakVoices, CollectionPutsBrazilianPortugueseFirstThenPortugueseThenTheLibraryOrder) {
  ASSERT_TRUE(engines::EngineOpen(1, 0, 0, "", 5));
  std::vector<platform::TEspeakVoiceInfo> library = platform::EspeakStreamVoices();
  std::vector<platform::TEspeakVoiceInfo> numbered = engines::EspeakVoiceCollection();
  // The checks below index the first two voices, and a third is needed for the order of the rest
  // to mean anything.
  ASSERT_GE(numbered.size(), 3u);
  ASSERT_EQ(numbered.size(), library.size());
  EXPECT_EQ(numbered[0].Language, "pt-br");
  EXPECT_EQ(numbered[1].Language, "pt");
  // With the first two voices taken out of both lists, the rest must agree one by one, so the
  // numbering may move only those two.
  std::vector<std::string> rest_numbered, rest_library;
  for (std::size_t i = 2; i < numbered.size(); ++i) rest_numbered.push_back(numbered[i].Identifier);
  for (const auto& voice : library)
    if (voice.Identifier != numbered[0].Identifier && voice.Identifier != numbered[1].Identifier)
      rest_library.push_back(voice.Identifier);
  EXPECT_EQ(rest_numbered, rest_library);
}

TEST_F(EspeakVoices, VoiceNumbersSelectVoicesAndOutOfRangeFallsBackToVoiceOneAtRateZero) {
  ASSERT_TRUE(engines::EngineOpen(1, 0, 0, "", 5));
  std::vector<platform::TEspeakVoiceInfo> numbered = engines::EspeakVoiceCollection();
  engines::EngineClose();
  int count = static_cast<int>(numbered.size());
  // Voice numbers start at 1, so number 2 is numbered[1]. Rate 3 gives 175 * 2^0.3, about 215
  // words a minute. A voice outside the range drops the rate as well: voice 0 at rate 5 is logged
  // with 175, not 247.
  struct Case {
    int voice, rate;
    std::string selected;
  } cases[] = {
      {1, 0, numbered[0].Identifier + " 175"},  {2, 3, numbered[1].Identifier + " 215"},
      {3, -3, numbered[2].Identifier + " 142"}, {count, 0, numbered[count - 1].Identifier + " 175"},
      {0, 5, numbered[0].Identifier + " 175"},  {-1, 5, numbered[0].Identifier + " 175"},
      {count + 1, 5, numbered[0].Identifier + " 175"},
  };
  for (const Case& c : cases) {
    StartCapture();
    ASSERT_TRUE(engines::EngineOpen(c.voice, c.rate, 0, "", 5)) << c.voice;
    EXPECT_EQ(Logged("note voice "), std::vector<std::string>{c.selected}) << c.voice;
    engines::EngineClose();
  }
}

TEST_F(EspeakVoices, RateStepsAreAConstantRatioAroundTheNormalSpeed) {
  EXPECT_EQ(engines::EspeakWordsPerMinute(0), 175);
  EXPECT_EQ(engines::EspeakWordsPerMinute(10), 350);
  EXPECT_EQ(engines::EspeakWordsPerMinute(-10), 88);
  // Ten steps double the speed, so one step is a factor of 2^0.1, about 1.072. The loop ends at 9
  // because it also asks for rate + 1, and 11 is refused with 0. The margin covers rounding to
  // whole words.
  for (int rate = -9; rate <= 9; ++rate) {
    double up = double(engines::EspeakWordsPerMinute(rate + 1)) / engines::EspeakWordsPerMinute(rate);
    EXPECT_NEAR(up, std::exp2(0.1), 0.012) << rate;
  }
  for (int refused : {11, -11, 100}) EXPECT_EQ(engines::EspeakWordsPerMinute(refused), 0) << refused;

  std::string text = Repeated(kSentence, 2);
  double normal = Heard(1, 0, text).size();
  // Double speed should halve the number of bytes and half speed double it. The margins are wide
  // because real speech does not scale exactly.
  EXPECT_NEAR(Heard(1, 10, text).size() / normal, 0.5, 0.12);
  EXPECT_NEAR(Heard(1, -10, text).size() / normal, 2.0, 0.4);
  // A rate the voice refuses keeps its normal speed.
  EXPECT_NEAR(Heard(1, 11, text).size() / normal, 1.0, 0.01);
}

TEST_F(EspeakVoices, EveryKindOtherThanTheOwnEngineAndSpeechDispatcherReachesTheVoices) {
  for (int kind : {5, 54, 0, 7}) {
    // 10000 bytes are a little under a quarter of a second, enough to show that something was
    // spoken.
    EXPECT_GT(Heard(1, 0, kShort, kind).size(), 10000u) << kind;
    EXPECT_EQ(Logged("open "), std::vector<std::string>{"22050 16 1"}) << kind;
    EXPECT_EQ(Logged("note engine "), std::vector<std::string>{kShort}) << kind;
  }
}

TEST_F(EspeakVoices, BusyWhileSpeakingPostsTheWakeUpAndSilenceDoesNot) {
  StartCapture(true);
  ASSERT_TRUE(engines::EngineOpen(1, 0, 0, "", 5));
  // Empties the count, so that wake-ups left from opening are not taken for those of the busy
  // test.
  platform::TakeWakeups(engines::EngineWakeupMessage);
  engines::EngineSpeak(kSentence);
  auto start = Clock::now();
  EXPECT_TRUE(engines::EngineIsBusy(false));
  EXPECT_LT(Since(start), 200) << "the busy test waits about 20 ms";
  // A posted wake-up is counted only once the loop has handled it, so events are handled before
  // each count.
  platform::HandleEvents(0);
  EXPECT_GE(platform::TakeWakeups(engines::EngineWakeupMessage), 1);
  ASSERT_TRUE(WaitSilent());
  platform::HandleEvents(0);
  // Throws away the wake-ups posted while waiting for silence; the zero below then belongs to the
  // last busy test alone.
  platform::TakeWakeups(engines::EngineWakeupMessage);
  EXPECT_FALSE(engines::EngineIsBusy(false));
  platform::HandleEvents(0);
  EXPECT_EQ(platform::TakeWakeups(engines::EngineWakeupMessage), 0);
}

TEST_F(EspeakVoices, StopInTheMiddleOfALongTextSilencesItAndTheNextTextIsHeardWhole) {
  StartCapture(true);
  ASSERT_TRUE(engines::EngineOpen(1, 0, 0, "", 5));
  engines::EngineSpeak(Repeated(kSentence, 20));
  auto start = Clock::now();
  while (BlockLengths().size() < 3 && Since(start) < 10000) console::WaitMessage(10);
  // Three blocks show that the long text is really playing, so the stop falls in the middle of it.
  ASSERT_GE(BlockLengths().size(), 3u);
  engines::EngineStop();
  EXPECT_FALSE(engines::EngineIsBusy(false));
  EXPECT_FALSE(Logged("drop ").empty());
  std::size_t heard_of_long = Captured().size();
  // Ten seconds of sound, at 22050 samples of two bytes each second.
  EXPECT_LT(heard_of_long, 22050u * 2 * 10) << "far less than the whole text (a minute of speech)";

  engines::EngineSpeak(kShort);
  ASSERT_TRUE(WaitSilent());
  // The capture goes on from the long text, so the length of each later text is found by
  // subtraction. If the stop left sound behind or cut the next text, this length would differ from
  // the one after a normal end.
  std::size_t after_stop = Captured().size() - heard_of_long;
  // The same text once more, after one that ended normally. (eSpeak NG says a text a little
  // longer once it has spoken a first one, so a fresh voice would not compare.)
  engines::EngineSpeak(kShort);
  ASSERT_TRUE(WaitSilent());
  std::size_t after_end = Captured().size() - heard_of_long - after_stop;
  EXPECT_NEAR(double(after_stop) / after_end, 1.0, 0.02);

}

TEST_F(EspeakVoices, AWaitingKeySilencesTheVoice) {
  StartCapture(true);
  ASSERT_TRUE(engines::EngineOpen(1, 0, 0, "", 5));
  engines::EngineSpeak(Repeated(kSentence, 20));
  auto start = Clock::now();
  while (BlockLengths().empty() && Since(start) < 10000) console::WaitMessage(10);
  console::PushKey('x');
  // The clock starts anew at the key press, so the limit of 500 ms measures only how fast the key
  // silences the voice.
  start = Clock::now();
  EXPECT_TRUE(WaitSilent());
  EXPECT_LT(Since(start), 500);
  EXPECT_LT(Captured().size(), 22050u * 2 * 10);
  EXPECT_EQ(console::GetKey(), 'x') << "the key stays queued";
}

TEST_F(EspeakVoices, CloseWhileSpeakingWaitsUntilEverythingWasHeard) {
  const std::string& text = kSentence;
  std::vector<std::uint8_t> whole = Heard(1, 0, text);
  // The length of the whole text sets the least time closing may take: for three seconds of sound,
  // at least 2.7.
  double seconds = whole.size() / (22050.0 * 2);
  StartCapture(true);
  ASSERT_TRUE(engines::EngineOpen(1, 0, 0, "", 5));
  engines::EngineSpeak(text);
  auto start = Clock::now();
  engines::EngineClose();
  EXPECT_GE(Since(start), seconds * 1000 - 300);
  EXPECT_NEAR(double(Captured().size()) / whole.size(), 1.0, 0.02);
  EXPECT_FALSE(engines::EngineIsBusy(false));
}

TEST_F(EspeakVoices, AnOutputFileGetsTheAudioAsAWaveFileInsteadOfTheSoundOutput) {
  std::vector<std::uint8_t> heard = Heard(1, 0, kShort);
  StartCapture();
  std::string file = (dir_ / "fala.wav").string();
  ASSERT_TRUE(engines::EngineOpen(1, 0, 0, file, 5));
  engines::EngineSpeak(kShort);
  // Closing comes before reading, since it waits until the whole text is done and the file is then
  // complete.
  engines::EngineClose();
  std::vector<std::uint8_t> written = sound_test::ReadFile(file);
  ASSERT_GT(written.size(), 44u);
  std::vector<std::uint8_t> header(written.begin(), written.begin() + 44);
  std::vector<std::uint8_t> expected(44);
  // The data size is the file size less the 44 header bytes, so a header written with a wrong or
  // unfinished length fails the comparison.
  platform::BuildWaveHeader(expected.data(), static_cast<std::uint32_t>(written.size() - 44), 22050, 1, 16, 2);
  EXPECT_EQ(header, expected);
  EXPECT_NEAR(double(written.size() - 44) / heard.size(), 1.0, 0.02);
  EXPECT_TRUE(BlockLengths().empty());
  EXPECT_FALSE(fs::exists(file + ".parcial"));
}

TEST_F(EspeakVoices, ATextTheLibraryRefusesGivesTheDefaultBeepAndTheVoiceGoesOn) {
  ASSERT_TRUE(engines::EngineOpen(1, 0, 0, "", 5));
  // The library queues a few hundred texts at most; these come faster than it speaks them.
  for (int i = 0; i < 300; ++i) engines::EngineSpeak(kSentence);
  EXPECT_FALSE(Logged("note beep").empty());
  // Drops the texts still queued, which would otherwise be heard before the short one. The new
  // capture then starts with no beep in its log.
  engines::EngineStop();
  StartCapture();
  engines::EngineSpeak(kShort);
  ASSERT_TRUE(WaitSilent());
  EXPECT_GT(Captured().size(), 10000u);
  EXPECT_TRUE(Logged("note beep").empty());
}

// The engine is handed a single blank instead of an empty text, and the voice still falls silent
// afterwards.
TEST_F(EspeakVoices, AnEmptyTextSpeaksOneBlank) {
  ASSERT_TRUE(engines::EngineOpen(1, 0, 0, "", 5));
  engines::EngineSpeak("");
  ASSERT_TRUE(WaitSilent());
  EXPECT_EQ(Logged("note engine "), std::vector<std::string>{" "});
}

}  // namespace
