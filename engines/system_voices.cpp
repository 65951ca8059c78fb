/*
 * Creates the system voice engines on the first call and offers each to its dispatcher slot.
 */
#include "engines/system_voices.h"

#include "engines/dispatcher.h"
#include "engines/espeak_engine.h"
#include "engines/speechd_engine.h"
#include "sound/device_sink.h"
#include "sound/wave.h"

namespace engines {
namespace {

void FillSlot(int slot, TEngineAdapter& adapter) {
  if (!InstalledEngineAdapter(slot)) InstallEngineAdapter(slot, &adapter);
}

}  // namespace

void InstallSystemVoices() {
  // Constructed before the engines and so destroyed after them, as they play into it.
  static sound::TDeviceSink output;
  static TEspeakEngine voices(output);
  static TEspeakEngine voices54(output);
  // The switch is read at each call, so later changes count.
  static TSpeechdEngine dispatcher_voices([] { return sound::StopOnKey; });
  FillSlot(kVoicesKind, voices);
  FillSlot(kVoices54Kind, voices54);
  FillSlot(kDispatcherVoicesKind, dispatcher_voices);
}

}  // namespace engines
