/*
 * Checks what starting the speech code leaves behind: speed level, pauses, playback switches,
 * folders, prompts, clicks and tones. Each test first calls StartSpeech, some with settings text
 * of their own, then reads the speech, sound and engines globals or the sound and log the fixture
 * collected. The globals outlive a single start, so a second start in the same test must overwrite
 * what the first one set.
 */
#include "console/braille_keyboard.h"
#include "platform/wave_header.h"
#include "speech/speak_sounds.h"
#include "speech_fixture.h"

namespace speech_test {
namespace {

class SpeechStartup : public SpeechTest {};

TEST_F(SpeechStartup, SpeedLevelFromTheSettingsPicksTheTuningKeys) {
  // The digit ending each key is the speed level it belongs to, so this one text tunes levels 5
  // and 3 differently.
  const std::string tuning =
      "[SINTETIZADOR]\nDIFONES5=ABCDEFGHIJ\nPAUSAVIRG5=x\nPAUSAPONTO5=400\nPAUSADOISPONTOS5=90\n"
      "RAPIDINHO5=Sim\nCORTAFALA5=nao\nPAUSAVIRG3=x\n";
  StartSpeech("VELOCIDADE=5\n" + tuning);
  // Level 0 means the level is taken from VELOCIDADE.
  speech::SpeechStart(0, "");
  EXPECT_EQ(speech::SpeedLevel, 5);
  // Ten letters are given and the first eight are kept.
  EXPECT_EQ(engines::DiphoneDatabaseName, "ABCDEFGH");
  // PAUSAVIRG5 is not a number, so the comma pause falls back to 150.
  EXPECT_EQ(speech::CommaPause, 150);
  EXPECT_EQ(speech::PeriodPause, 400);
  EXPECT_EQ(speech::ColonPause, 90);
  EXPECT_TRUE(sound::FastPlayback);
  EXPECT_FALSE(sound::CompressPlayback);

  StartSpeech("VELOCIDADE=9\n" + tuning);
  speech::SpeechStart(0, "");
  // 9 is not accepted as a level and becomes 3, so the keys ending in 3 apply. PAUSAPONTO3 is
  // absent and gives 250; without RAPIDINHO3 fast playback goes off again.
  EXPECT_EQ(speech::SpeedLevel, 3);
  EXPECT_EQ(speech::CommaPause, 150);
  EXPECT_EQ(speech::PeriodPause, 250);
  EXPECT_FALSE(sound::FastPlayback);
  speech::SpeechStart(2, "");
  EXPECT_EQ(speech::SpeedLevel, 2);  // an explicit level wins over the setting
}

TEST_F(SpeechStartup, FoldersGetATrailingSlash) {
  StartSpeech();
  speech::SpeechStart(3, "/x");
  EXPECT_EQ(speech::PromptFolder, "/x/");
  EXPECT_EQ(engines::DiphoneLettersFolder, (dir_ / "letras").string() + "/");
  speech::SpeechStart(3, "");
  // An empty folder stays empty; adding the slash would turn it into the root folder.
  EXPECT_EQ(speech::PromptFolder, "");
}

TEST_F(SpeechStartup, PromptsComeFromTheirFoldersAndMissingOnesAreSilent) {
  StartSpeech();
  WriteFile(dir_ / "prompts" / "LVFIM.wav", WaveBytes(std::vector<std::uint8_t>(500, 130)));
  EXPECT_TRUE(speech::PromptExists("LVFIM"));
  EXPECT_TRUE(speech::PromptExists("_zero"));
  EXPECT_FALSE(speech::PromptExists("LVNADA"));
  speech::PlayPrompt("LVFIM");
  speech::PlayPrompt("LVNADA");
  speech::PlayPrompt("_MENOS");
  EXPECT_EQ(Heard(), "LVFIM | _MENOS");
}

// Both folders hold an LVFIM, so only the choice of folder decides which one is heard.
TEST_F(SpeechStartup, CompressedSpeedPlaysPromptsFromTheFastFolder) {
  StartSpeech("[SINTETIZADOR]\nCORTAFALA3=Sim\n");
  ASSERT_TRUE(sound::CompressPlayback);
  WriteFile(dir_ / "prompts" / "LVFIM.wav", WaveBytes(std::vector<std::uint8_t>(500, 130)));
  WriteFile(dir_ / "prompts" / "rapido" / "LVFIM.wav", WaveBytes(std::vector<std::uint8_t>(300, 130)));
  speech::PlayPrompt("LVFIM");
  EXPECT_EQ(Heard(), "rapido/LVFIM");
}

// The burst fills a quarter of n: 64 samples normally, 32 with short clicks. The samples after it
// rest at 128, the middle level of unsigned 8-bit sound.
TEST_F(SpeechStartup, ClickIsAShortNoiseBurstHalvedByShortClicks) {
  for (bool short_clicks : {false, true}) {
    StartSpeech(std::string("[AUDIRA]\nBIPSCLECSCURTOS=") + (short_clicks ? "Sim" : "Nao") + "\n");
    int n = short_clicks ? 128 : 256;
    const std::uint8_t* samples = speech::ClickSound.data() + platform::WaveHeaderSize;
    bool noisy = false;
    for (int i = 0; i < n / 4; ++i) {
      EXPECT_GE(samples[i], 128);
      EXPECT_LE(samples[i], 187);
      // A constant level would also pass the range checks, so at least one sample must differ from
      // the first.
      noisy |= samples[i] != samples[0];
    }
    EXPECT_TRUE(noisy);
    for (int i = n / 4; i < 256; ++i) EXPECT_EQ(samples[i], 128) << i;
    speech::PlayClick();
    std::vector<std::uint8_t> played = Captured();
    ASSERT_EQ(played.size(), 256u);  // a block is never shorter than 256 bytes
    EXPECT_EQ(std::vector<std::uint8_t>(played.begin(), played.begin() + n / 4),
              std::vector<std::uint8_t>(samples, samples + n / 4));
  }
}

TEST_F(SpeechStartup, WarningToneDiscardsTypeAheadAndPlaysItsPattern) {
  StartSpeech();
  console::PushKey('a');
  console::PushKey('b');
  speech::PlayWarningTone();
  EXPECT_FALSE(console::KeyWaiting());
  std::vector<std::uint8_t> played = Captured();
  ASSERT_EQ(played.size(), 512u);
  // One cycle is a triangle of eight samples, falling from 128 to 64 in steps of 16 and climbing
  // back.
  EXPECT_EQ(std::vector<std::uint8_t>(played.begin(), played.begin() + 9),
            (std::vector<std::uint8_t>{128, 112, 96, 80, 64, 80, 96, 112, 128}));
  EXPECT_EQ(played[511], 128);
}

TEST_F(SpeechStartup, SwitchesAreReadAndTheirDefaultsStored) {
  StartSpeech("[AUDIRA]\nFALANDO=nao\n");
  EXPECT_FALSE(speech::EchoTyping);
  EXPECT_TRUE(speech::SpeakEverything);
  // Keys the settings lack are written back with their defaults, so the file is read after the
  // start.
  std::ifstream in(dir_ / "config" / "Audira.ini");
  std::string ini((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(ini.find("ECOAROPCAO=Sim"), std::string::npos);
  EXPECT_NE(ini.find("FALARTUDO=Sim"), std::string::npos);
}

TEST_F(SpeechStartup, ModeChangeTonesOfBrailleEntrySound) {
  StartSpeech();
  console::SetBrailleKeyboardMode(2);
  console::SetBrailleKeyboardMode(0);
  EXPECT_EQ(Logged("note tone "), (std::vector<std::string>{"800", "400", "100"}));
  EXPECT_EQ(sound::QueuedBlocks, 0);
}

using SpeechStartupDeath = SpeechStartup;

TEST_F(SpeechStartupDeath, WithoutTheDiphoneDatabaseTwoLinesAreShownAndTheProgramEnds) {
  // This style runs the test again from its top in a new process, so the setup before EXPECT_EXIT
  // also happens there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  StartSpeech();
  fs::remove(dir_ / "difones" / "DIFONES2.IND");
  EXPECT_EXIT(
      {
        console::AddCloseHandler([] {
          // EXPECT_EXIT matches its pattern against stderr only, so the screen rows are copied
          // there as the program closes.
          std::fprintf(stderr, "[%s][%s]\n", console::ScreenRowText(1).c_str(),
                       console::ScreenRowText(2).c_str());
        });
        console::PushKey(13);
        speech::SpeechStart(3, "");
      },
      ::testing::ExitedWithCode(1),
      "\\[Erro de inicializa..o: 1 *\\]\\[Banco de dados de voz: DIFONES2 *\\]");
}

}  // namespace
}  // namespace speech_test
