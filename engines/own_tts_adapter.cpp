/*
 * Passes the dispatcher's operations on to the speech front end. Open hands over the files found
 * through the settings, then the rate and pitch as factors. Speak, IsBusy and Stop each post a
 * wake-up, so that a loop blocked on the event loop asks again. InstallOwnTtsAdapter supplies the
 * wave output and fills the slot, so it comes before the first open.
 */
#include "engines/own_tts_adapter.h"

#include "console/keyboard.h"
#include "console/message_pump.h"
#include "console/settings.h"
#include "engines/dispatcher.h"
#include "platform/audio.h"
#include "platform/event_loop.h"
#include "tts/front_end.h"

namespace engines {

namespace {

// Wakes a loop waiting for window messages so that it asks again whether speech has ended.
constexpr int kSpeechWakeUp = 2980;
constexpr std::uint16_t kCloseWaitMs = 500;

TOwnTtsFiles FindFiles() {
  return {console::ReadSuiteSettingDefault("TARLATTS", "MBROLA_DB", "br4"),
          tts::FindLanguageFiles(console::ReadSuiteSetting("TARLATTS", "DIR"),
                                 console::ReadSuiteSetting("TARLATTS", "BASE"))};
}

class OwnTtsAdapter : public EngineAdapter {
 public:
  bool Open(int voice, int rate, int pitch, const std::string& output_file) override {
    const TOwnTtsFiles& files = OwnTtsFiles();
    tts::SetOutputFile(output_file);
    const tts::TLanguageFiles& language = files.Language;
    bool started = tts::TtsStart(files.Voice, language.Rules, language.Exceptions,
                                 language.Abbreviations, language.Prosody, language.Diphones);
    // The factors are set even when the start failed; the answer depends on the start alone.
    const tts::TVoiceFactors factors = tts::VoiceFactorsOf(rate, pitch);
    tts::SetVoiceFactors(factors.Pitch, factors.Duration);
    return started;
  }
  void Speak(const std::string& text) override {
    platform::AudioNote("own " + text);
    tts::TtsSpeak(text);
    platform::PostWakeup(kSpeechWakeUp);
  }
  bool IsBusy(bool) override {
    bool busy = tts::TtsIsBusy();
    // A waiting key overrides the answer taken just before, which also ends the wait in Close.
    if (console::KeyWaiting()) {
      Stop();
      busy = false;
    }
    platform::PostWakeup(kSpeechWakeUp);
    return busy;
  }
  void Stop() override {
    tts::TtsStop();
    platform::PostWakeup(kSpeechWakeUp);
  }
  void Close() override {
    while (IsBusy(false)) console::Pause(kCloseWaitMs);
    Stop();
    tts::TtsClose();
  }
};

}  // namespace

const TOwnTtsFiles& OwnTtsFiles() {
  // The settings are read at the first call; later changes to them have no effect in this run.
  static const TOwnTtsFiles files = FindFiles();
  return files;
}

void InstallOwnTtsAdapter(tts::TWaveOutput wave) {
  // Static, because the dispatcher keeps only a raw pointer to it.
  static OwnTtsAdapter adapter;
  tts::SetWaveOutput(std::move(wave));
  // An adapter already in the slot (a test's) is kept.
  if (!InstalledEngineAdapter(3)) InstallEngineAdapter(3, &adapter);
}

}  // namespace engines
