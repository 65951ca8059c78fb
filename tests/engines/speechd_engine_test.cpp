// The Speech Dispatcher voices through the dispatcher, against a real daemon the tests start
// themselves; what the daemon played is read from its private sound file.
#include "engines/speechd_engine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "console/console.h"
#include "console/keyboard.h"
#include "console/message_pump.h"
#include "engines/dispatcher.h"
#include "engines/system_voices.h"
#include "speech_dispatcher_daemon.h"
#include "tests/sound/capture_fixture.h"
#include "tests/support/scoped_env.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

const std::string kSentence = "O livro foi convertido e salvo na pasta de documentos. ";

class SpeechDispatcherVoices : public sound_test::CaptureTest {
 protected:
  static void SetUpTestSuite() { daemon_ = std::make_unique<speechd_test::PrivateSpeechDispatcher>(); }
  static void TearDownTestSuite() { daemon_.reset(); }

  void SetUp() override {
    ASSERT_TRUE(daemon_->running()) << "speech-dispatcher did not start";
    ::setenv("SPEECHD_ADDRESS", daemon_->address().c_str(), 1);
    engines::InstallSystemVoices();
    StartCapture();
  }
  void TearDown() override {
    engines::EngineClose();
    engines::EngineKind = 5;
    CaptureTest::TearDown();
  }

  // Pumps events until the condition holds; false after 20 s.
  template <typename Condition>
  static bool PumpUntil(Condition condition) {
    auto start = Clock::now();
    while (!condition()) {
      if (Since(start) > 20000) return false;
      console::WaitMessage(5);
    }
    return true;
  }

  // Bytes the daemon played for the text with the voice at the rate.
  std::uintmax_t Played(int rate, const std::string& text) {
    EXPECT_TRUE(engines::EngineOpen(1, rate, 0, "", 4));
    std::uintmax_t before = daemon_->AudioBytes();
    engines::EngineSpeak(text);
    EXPECT_TRUE(PumpUntil([] { return !engines::EngineIsBusy(false); }));
    engines::EngineClose();
    return daemon_->AudioBytes() - before;
  }

  test_support::SavedEnvironment environment_{"SPEECHD_ADDRESS"};
  static std::unique_ptr<speechd_test::PrivateSpeechDispatcher> daemon_;
};

std::unique_ptr<speechd_test::PrivateSpeechDispatcher> SpeechDispatcherVoices::daemon_;

TEST_F(SpeechDispatcherVoices, OpenFailsWhenTheDaemonCannotBeReachedOrAFileIsAsked) {
  ::setenv("SPEECHD_ADDRESS", ("unix_socket:" + (dir_ / "nenhum").string()).c_str(), 1);
  EXPECT_FALSE(engines::EngineOpen(1, 0, 0, "", 4));
  ::setenv("SPEECHD_ADDRESS", daemon_->address().c_str(), 1);
  EXPECT_FALSE(engines::EngineOpen(1, 0, 0, (dir_ / "fala.wav").string(), 4));
  EXPECT_TRUE(engines::EngineOpen(1, 0, 0, "", 4));
}

TEST_F(SpeechDispatcherVoices, TextIsSpokenAndTheNotificationsDriveBothBusyAnswers) {
  ASSERT_TRUE(engines::EngineOpen(1, 0, 0, "", 4));
  std::uintmax_t before = daemon_->AudioBytes();
  // The daemon may begin the first text at once; the second cannot begin before the first ends.
  engines::EngineSpeak(kSentence);
  engines::EngineSpeak(kSentence);
  EXPECT_TRUE(engines::EngineIsBusy(true)) << "the second text has not begun";
  // Both begun: only the audio keeps the engine busy.
  ASSERT_TRUE(PumpUntil([] { return !engines::EngineIsBusy(true); }));
  EXPECT_TRUE(engines::EngineIsBusy(false));
  // Ended.
  ASSERT_TRUE(PumpUntil([] { return !engines::EngineIsBusy(false); }));
  EXPECT_GT(daemon_->AudioBytes() - before, 2 * 22050u) << "about a second of sound for each";
  EXPECT_EQ(Logged("note engine "), std::vector<std::string>(2, "O livro foi convertido e salvo na pasta de documentos."));
}

TEST_F(SpeechDispatcherVoices, StopCancelsWhatIsSpokenAndWhatIsQueued) {
  std::string long_text;
  for (int i = 0; i < 30; ++i) long_text += kSentence;
  ASSERT_TRUE(engines::EngineOpen(1, 0, 0, "", 4));
  std::uintmax_t before = daemon_->AudioBytes();
  engines::EngineSpeak(long_text);
  engines::EngineSpeak(kSentence);
  ASSERT_TRUE(PumpUntil([&] { return daemon_->AudioBytes() > before; }));
  engines::EngineStop();
  EXPECT_FALSE(engines::EngineIsBusy(false));
  // The daemon has stopped playing: its sound file stops growing.
  std::uintmax_t after_stop = daemon_->AudioBytes();
  for (int i = 0; i < 20; ++i) {
    console::Pause(100);
    std::uintmax_t now = daemon_->AudioBytes();
    if (now == after_stop && i > 3) break;
    after_stop = now;
  }
  console::Pause(500);
  EXPECT_EQ(daemon_->AudioBytes(), after_stop);
  // Thirty sentences are well over a minute of sound.
  EXPECT_LT(after_stop - before, 22050u * 2 * 30);
  EXPECT_FALSE(engines::EngineIsBusy(false));
}

TEST_F(SpeechDispatcherVoices, TextsAreTrimmedALoneDigitGetsAPeriodAndAWaitingKeyDropsThem) {
  ASSERT_TRUE(engines::EngineOpen(0, 0, 0, "", 4));
  struct Case {
    std::string text;
    bool key_waiting;
    std::vector<std::string> sent;
  } cases[] = {
      {" \t Bom dia\r\n", false, {"Bom dia"}},
      {"7", false, {"7."}},
      {"77", false, {"77"}},
      {" \x01  ", false, {}},
      {"Bom dia", true, {}},
  };
  for (const Case& c : cases) {
    StartCapture();
    if (c.key_waiting) console::PushKey('x');
    engines::EngineSpeak(c.text);
    EXPECT_EQ(Logged("note engine "), c.sent) << c.text;
    EXPECT_TRUE(PumpUntil([] { return !engines::EngineIsBusy(false); })) << c.text;
    console::ResetKeyboard();
  }
}

TEST_F(SpeechDispatcherVoices, RateIsTheDaemonsOwnAndZeroKeepsTheUsersSetting) {
  std::uintmax_t normal = Played(0, kSentence);
  std::uintmax_t fast = Played(100, kSentence);
  ASSERT_GT(normal, 0u);
  EXPECT_LT(double(fast) / normal, 0.75);
}

// Listing the modes takes the daemon seconds, so only the numbers outside the list are tried here.
TEST_F(SpeechDispatcherVoices, VoiceNumbersOutsideTheModesStillOpenOne) {
  for (int voice : {-3, 1000000}) {
    EXPECT_TRUE(engines::EngineOpen(voice, 0, 0, "", 4)) << voice;
    engines::EngineClose();
  }
}

}  // namespace
