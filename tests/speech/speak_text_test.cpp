#include "engines/dispatcher.h"
#include "platform/event_loop.h"
#include "speech/speak_control.h"
#include "speech/speak_sounds.h"
#include "speech_fixture.h"

namespace speech_test {
namespace {

class SpeakText : public SpeechTest {};

// Marks depend on their surroundings: the period in "Fim. Ok" brings a pause of 250 but the one in
// "3.5" brings none, and the hyphen sounds in "a - b" but is silent in "a -b". Five stars give
// four recordings and one click.
TEST_F(SpeakText, BuiltInSpeechPicksRecordingsNumbersSynthesisAndPauses) {
  struct Case {
    std::string text, heard;
  };
  // "123456" is read as one number, but seven digits are spelled by character code (49 is '1'),
  // and so are digits joined by a hyphen. Texts get a closing space, hence "synth x " at the end;
  // after a number it forms a blank run, which Heard() drops.
  const Case cases[] = {
      {"007", "_zero | _zero | number 7"},
      {"100", "number 100"},
      {"123456", "number 123456"},
      {"1234567", "_49 | _50 | _51 | _52 | _53 | _54 | _55"},
      {"12-05", "_49 | _50 | _45 | _48 | _53"},
      {"-5", "_MENOS | number 5"},
      {"a - b", "synth a  | _45 | pause 150 | synth  b "},
      {"a -b", "synth a  | synth b "},
      {"guarda-chuva", "synth guarda | synth chuva "},
      {"www", "_119 | _119 | _119"},
      {"WWW.x", "_87 | _87 | _87 | _46 | synth x "},
      {"wwwx", "synth wwwx "},
      {"ab://x", "synth ab | _58 | _47 | _47 | synth x "},
      {"Fim. Ok", "synth Fim | _46 | pause 250 | synth  Ok "},
      {"3.5", "number 3 | _46 | number 5"},
      {"x, y", "synth x | _44 | pause 150 | synth  y "},
      {"(x);", "_40 | pause 200 | synth x | _41 | pause 200 | _59 | pause 200"},
      {"*****", "_42 | _42 | _42 | _42 | click"},
      {"a\tb", "synth a | _FON9 | synth b "},
      {"#\r\n", "_35"},
      {"\x01", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    StartSpeech();
    speech::SpeakText(c.text);
    EXPECT_EQ(Heard(), c.heard) << "text: " << c.text;
  }
}

TEST_F(SpeakText, CharactersNotToSpeakBecomeSpacesInLongerTexts) {
  // With '*' in this setting "a*b" stays a single synthesized run, the star turned into a space. A
  // text that is just the star still plays its recording, 42.
  StartSpeech("[AUDIRA]\nCARACTERESNAOFALAR=* \n");
  speech::SpeakText("a*b");
  EXPECT_EQ(Heard(), "synth a b ");
  StartSpeech("[AUDIRA]\nCARACTERESNAOFALAR=*\n");
  speech::SpeakText("*");
  EXPECT_EQ(Heard(), "_42");
}

TEST_F(SpeakText, UnknownCharacterPlaysTheUnknownRecording) {
  StartSpeech();
  // 0xA3 is 163. StartSpeech writes that recording, so it can be removed only after the start.
  fs::remove(dir_ / "letras" / "_163.wav");
  speech::SpeakText("\xA3");  // a one-character run of a byte above 127 goes to synthesis
  speech::SpeakChar(0xA3);
  EXPECT_EQ(Heard(), "synth \xA3  | _unknown");
}

TEST_F(SpeakText, KeyPressEndsTheSpeechAndStaysQueued) {
  StartSpeech("", true);
  // The key is queued before the speech begins, so not even the first digit is heard.
  console::PushKey('q');
  speech::SpeakText("1234567");
  EXPECT_EQ(Heard(), "");
  ASSERT_TRUE(console::KeyWaiting());
  EXPECT_EQ(console::GetKey(), 'q');
}

TEST_F(SpeakText, PauseAfterPunctuationEndsOnAKey) {
  StartSpeech("[SINTETIZADOR]\nPAUSAPONTO3=5000\n");
  EXPECT_EQ(speech::PeriodPause, 5000);
  platform::TTimer press(platform::Clock::now() + std::chrono::milliseconds(200),
                        [](platform::TTimer&) { console::PushKey(27); });
  auto start = std::chrono::steady_clock::now();
  speech::SpeakText("Fim. Ok");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
  EXPECT_EQ(console::GetKey(), 27);
}

TEST_F(SpeakText, WriteLineSpokenShowsTheTextFirstAndEndsTheLineAfterTheSpeech) {
  StartSpeech();
  console::ClearScreen();
  speech::WriteLineSpoken("Ola 5");
  EXPECT_EQ(console::ScreenRowText(1).substr(0, 5), "Ola 5");
  EXPECT_EQ(console::CursorRow(), 2);
  EXPECT_EQ(Heard(), "synth Ola  | number 5");
}

// Stands in for a speech engine: records what it is given.
class FakeEngine : public engines::TEngineAdapter {
 public:
  bool Open(int voice, int rate, int pitch, const std::string&) override {
    opened = std::to_string(voice) + " " + std::to_string(rate) + " " + std::to_string(pitch);
    return true;
  }
  void Speak(const std::string& text) override { spoken.push_back(text); }
  // Being idle at all times lets a test show that Stop is called even with no speech in progress.
  bool IsBusy(bool) override { return false; }
  void Stop() override { ++stops; }
  void Close() override { closed = true; }
  std::string opened;
  std::vector<std::string> spoken;
  int stops = 0;
  bool closed = false;
};

class EngineSpeech : public SpeechTest {
 protected:
  void SetUp() override {
    // The slots are the TIPOSAPI values used by these tests; they share one object, so it records
    // the calls whichever is chosen.
    for (int slot : {3, 4, 5}) engines::InstallEngineAdapter(slot, &engine_);
  }
  void TearDown() override {
    // The slots point into this fixture, which is destroyed after the test, so they must be
    // cleared. EngineKind is global and a test may have left it at 4.
    for (int slot : {3, 4, 5}) engines::InstallEngineAdapter(slot, nullptr);
    engines::EngineKind = 5;
    SpeechTest::TearDown();
  }
  FakeEngine engine_;
};

TEST_F(EngineSpeech, OpenedEngineGetsWholeTextsUnlessAKeyIsWaiting) {
  // The fixture appends this text to its [TRADUTOR] section, so SAPI belongs there and the voice
  // keys to [SERVFALA].
  StartSpeech("SAPI=Sim\n[SERVFALA]\nVOZ=2\nVELOCIDADE=4\nTOM=7\nTIPOSAPI=5\n");
  ASSERT_TRUE(speech::EngineActive);
  EXPECT_EQ(engine_.opened, "2 4 7");
  speech::SpeakText("007 www");
  console::PushKey('k');
  speech::SpeakText("nada");
  EXPECT_EQ(engine_.spoken, std::vector<std::string>{"007 www"});
  EXPECT_EQ(console::GetKey(), 'k');
  EXPECT_EQ(Heard(), "");
  speech::SpeechStop();
  EXPECT_TRUE(engine_.closed);
  EXPECT_FALSE(speech::EngineActive);
}

TEST_F(EngineSpeech, RateAboveTenIsDroppedExceptForTheSpeechDispatcherVoices) {
  StartSpeech("SAPI=S\n[SERVFALA]\nVELOCIDADE=15\nTIPOSAPI=5\n");
  EXPECT_EQ(engine_.opened, "0 0 0");
  StartSpeech("SAPI=S\n[SERVFALA]\nVELOCIDADE=15\nTIPOSAPI=4\n");
  EXPECT_EQ(engine_.opened, "0 15 0");
  EXPECT_EQ(engines::EngineKind, 4);
}

TEST_F(EngineSpeech, NoEngineWhenTheSettingSaysNoOrIsMissing) {
  // The rounds share engine_, so an Open in any of them would show in opened.
  for (const char* setting : {"SAPI=NAO\n", "SAPI=\n", ""}) {
    StartSpeech(setting);
    EXPECT_FALSE(speech::EngineActive) << setting;
    EXPECT_EQ(engine_.opened, "") << setting;
  }
}

TEST_F(EngineSpeech, StopSpeechStopsTheOwnEngineEvenWhenIdle) {
  StartSpeech("SAPI=Sim\n[SERVFALA]\nTIPOSAPI=3\n");
  speech::StopSpeech();
  EXPECT_EQ(engine_.stops, 1);
  EXPECT_TRUE(speech::StopRequested);
}

}  // namespace
}  // namespace speech_test
