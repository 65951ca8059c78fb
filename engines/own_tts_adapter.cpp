/*
 * Puts the own speech engine behind the dispatcher's adapter interface. The adapter keeps no state
 * and passes each call to the tts functions. Speaking, polling and stopping also post the engine
 * wake-up message.
 */
#include "engines/own_tts_adapter.h"

#include "console/keyboard.h"
#include "console/message_pump.h"
#include "console/settings.h"
#include "engines/dispatcher.h"
#include "platform/audio.h"
#include "platform/event_loop.h"
#include "tts/mbrola_driver.h"
#include "tts/own_engine.h"

namespace engines {

namespace {

constexpr std::uint16_t kCloseWaitMs = 500;

class TOwnTtsAdapter : public TEngineAdapter {
 public:
  bool Open(int voice, int rate, int pitch, const std::string& output_file) override {
    tts::SetOutputFile(output_file);
    return tts::StartOwnEngine(OwnEngineFiles(), rate, pitch);
  }
  void Speak(const std::string& text) override {
    platform::AudioNote("own " + text);
    tts::TtsSpeak(text);
    platform::PostWakeup(EngineWakeupMessage);
  }
  bool IsBusy(bool) override {
    // A waiting key overrides the engine's answer, so the wait in Close also ends on a key.
    bool busy = tts::TtsIsBusy();
    if (console::KeyWaiting()) {
      Stop();
      busy = false;
    }
    platform::PostWakeup(EngineWakeupMessage);
    return busy;
  }
  void Stop() override {
    tts::TtsStop();
    platform::PostWakeup(EngineWakeupMessage);
  }
  // Can block for as long as the remaining speech lasts, looking again every 500 ms.
  void Close() override {
    while (IsBusy(false)) console::Pause(kCloseWaitMs);
    Stop();
    tts::TtsClose();
  }
};

}  // namespace

const tts::TOwnEngineFiles& OwnEngineFiles() {
  // Built on the first call only; settings changed later in the run are not seen.
  static const tts::TOwnEngineFiles files{
      console::ReadSuiteSettingDefault("TARLATTS", "MBROLA_DB", "br4"), tts::LanguageFilesFromSettings()};
  return files;
}

void InstallOwnTtsAdapter(sound::TSink& sink) {
  // Static because the dispatcher is handed its bare address.
  static TOwnTtsAdapter adapter;
  tts::SetPlaySink(&sink);
  // An adapter already in the slot (a test's) is kept.
  if (!InstalledEngineAdapter(kOwnEngineKind)) InstallEngineAdapter(kOwnEngineKind, &adapter);
}

}  // namespace engines
