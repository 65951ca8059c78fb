#include "speech/speak_control.h"

#include "console/keyboard.h"
#include "console/message_pump.h"
#include "engines/dispatcher.h"
#include "platform/event_loop.h"
#include "speech/state.h"
#include "sound/wave.h"

namespace speech {
namespace {

// Posted by StopSpeech only to wake a blocked wait.
constexpr int kStopMessage = 1123;
// A wait for silence looks again at least this often, even when no event arrives.
constexpr int kWaitStepMs = 100;

}  // namespace

bool IsSpeaking() {
  if (console::KeyWaiting()) {
    StopSpeech();
    return false;
  }
  if (EngineActive) return sound::WavePlaying() || engines::EngineIsBusy(false);
  return sound::WavePlaying();
}

void WaitWhileSpeaking() {
  while (IsSpeaking()) console::WaitMessage(kWaitStepMs);
}

void StopSpeech() {
  sound::StopWave();
  StopRequested = true;
  if (EngineActive && (engines::EngineIsBusy(false) || engines::EngineKind == engines::kOwnEngineKind)) engines::EngineStop();
  platform::PostWakeup(kStopMessage);
}

void WaitEngineText() {
  if (!EngineTextPending) return;
  WaitWhileSpeaking();
  EngineTextPending = false;
}

void FlushKeyboard() {
  while (console::KeyWaiting()) console::GetKey();
}

}  // namespace speech
