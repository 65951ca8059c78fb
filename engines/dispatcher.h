#pragma once
// Engine dispatcher: the speech interface reaches a speech engine only through these five
// operations, routed by the engine kind: 3 the own Portuguese text-to-speech engine, 4 the
// Speech Dispatcher voices, 54 and every other value the eSpeak NG voices.
#include <string>

namespace engines {

// The engine kinds, as the setting "TIPOSAPI" of section "SERVFALA" numbers them.
enum TEngineKind : int {
  kOwnEngineKind = 3,
  kDispatcherVoicesKind = 4,
  kVoicesKind = 5,  // also every number without an engine of its own
  kVoices54Kind = 54,
};

// Posted by an engine whose speech has not ended yet, to wake a wait blocked on the event loop
// so that it asks again.
inline constexpr int EngineWakeupMessage = 2980;

// kVoicesKind until the first EngineOpen, then the kind of the last EngineOpen (also a failed
// one).
extern int EngineKind;

// Opens the engine of the kind; on success returns only once the engine is idle.
bool EngineOpen(int voice, int rate, int pitch, const std::string& output_file, int kind);
void EngineSpeak(const std::string& text);
// Pumps events first. Strict: text still being taken in; not strict: or still heard.
bool EngineIsBusy(bool strict);
void EngineStop();
void EngineClose();

// What an engine adapter offers; each kind's adapter registers itself with InstallEngineAdapter.
class TEngineAdapter {
 public:
  virtual ~TEngineAdapter() = default;
  virtual bool Open(int voice, int rate, int pitch, const std::string& output_file) = 0;
  virtual void Speak(const std::string& text) = 0;
  virtual bool IsBusy(bool strict) = 0;
  virtual void Stop() = 0;
  virtual void Close() = 0;
};

// Adapter slots, one per engine kind (kVoicesKind serves every number without a kind of its
// own). Installing nullptr empties the slot; a kind whose slot is empty cannot be opened.
void InstallEngineAdapter(int slot, TEngineAdapter* adapter);
TEngineAdapter* InstalledEngineAdapter(int slot);

}  // namespace engines
