// Routes the five engine operations by the engine kind held at the time of the call.
#include "engines/dispatcher.h"

#include "console/message_pump.h"

namespace engines {

int EngineKind = kVoicesKind;

namespace {

// Borrowed pointers: nothing here deletes an adapter, so it must outlive its stay in the slot.
TEngineAdapter* g_own_engine = nullptr;
TEngineAdapter* g_dispatcher_voices = nullptr;
TEngineAdapter* g_voices_54 = nullptr;
TEngineAdapter* g_voices = nullptr;

// Returns the slot by reference so that InstallEngineAdapter can assign through it.
TEngineAdapter*& Slot(int kind) {
  switch (kind) {
    case kOwnEngineKind: return g_own_engine;
    case kDispatcherVoicesKind: return g_dispatcher_voices;
    case kVoices54Kind: return g_voices_54;
    default: return g_voices;
  }
}

TEngineAdapter* Current() { return Slot(EngineKind); }

constexpr std::uint16_t kIdlePollMs = 50;

}  // namespace

void InstallEngineAdapter(int slot, TEngineAdapter* adapter) { Slot(slot) = adapter; }

TEngineAdapter* InstalledEngineAdapter(int slot) { return Slot(slot); }

// The kind is switched before opening, so the wait below asks the new adapter. The adapter of the
// previous kind is not closed here; after the switch EngineClose no longer reaches it.
bool EngineOpen(int voice, int rate, int pitch, const std::string& output_file, int kind) {
  EngineKind = kind;
  TEngineAdapter* adapter = Current();
  if (!adapter || !adapter->Open(voice, rate, pitch, output_file)) return false;
  while (EngineIsBusy(true)) console::Pause(kIdlePollMs);
  return true;
}

void EngineSpeak(const std::string& text) {
  if (TEngineAdapter* adapter = Current()) adapter->Speak(text);
}

// Without an adapter the answer is false, so waiting loops end. The adapter is looked up after
// pumping, in case a handler changed the kind.
bool EngineIsBusy(bool strict) {
  console::PumpMessages();
  TEngineAdapter* adapter = Current();
  return adapter && adapter->IsBusy(strict);
}

void EngineStop() {
  if (TEngineAdapter* adapter = Current()) adapter->Stop();
}

void EngineClose() {
  if (TEngineAdapter* adapter = Current()) adapter->Close();
}

}  // namespace engines
