/*
 * Offers the dispatcher one adapter for each of three voice kinds, leaving a slot that is already
 * filled alone. The callback reads StopOnKey when called, so later changes count.
 */
#include "speech/system_voices.h"

#include "engines/dispatcher.h"
#include "engines/espeak_engine.h"
#include "engines/speechd_engine.h"
#include "sound/device_sink.h"
#include "sound/wave.h"

namespace speech {
namespace {

void FillSlot(int slot, engines::EngineAdapter& adapter) {
  if (!engines::InstalledEngineAdapter(slot)) engines::InstallEngineAdapter(slot, &adapter);
}

}  // namespace

void InstallSystemVoices() {
  // Static because their addresses are handed out; declared first, the sink is destroyed after the
  // adapters.
  static sound::TDeviceSink output;
  static engines::EspeakEngine voices(output);
  static engines::EspeakEngine voices54(output);
  static engines::SpeechdEngine dispatcher_voices([] { return sound::StopOnKey; });
  FillSlot(engines::kVoicesKind, voices);
  FillSlot(engines::kVoices54Kind, voices54);
  FillSlot(engines::kDispatcherVoicesKind, dispatcher_voices);
}

}  // namespace speech
