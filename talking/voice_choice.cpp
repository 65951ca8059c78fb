// Choosing the talking book's voice from the settings.
#include "talking/voice_choice.h"

#include "console/settings.h"
#include "engines/dispatcher.h"
#include "platform/strings.h"
#include "talking/espeak_book_voice.h"
#include "talking/own_book_voice.h"

namespace talking {
namespace {

// A setting that does not parse as a whole number counts as 0.
int Setting(const char* section, const char* key) {
  return platform::ParseWholeNumber(console::ReadSuiteSetting(section, key)).value_or(0);
}

}  // namespace

TVoiceChoice ChooseBookVoice() {
  std::string engine = console::ReadSuiteSetting("TRADUTOR", "SAPI");
  // Only the first letter counts, in either case: N, or an empty value, turns the engine off, and
  // kind 0 then goes straight to the fallback.
  bool on = !engine.empty() && platform::AsciiUpper(engine[0]) != 'N';
  int kind = on ? Setting("SERVFALA", "TIPOSAPI") : 0;
  int voice = Setting("SERVFALA", "VOZ"), rate = Setting("SERVFALA", "VELOCIDADE"),
      pitch = Setting("SERVFALA", "TOM");
  // A rate out of range is dropped, not clamped: 15 becomes 0, not 10.
  if (rate < -10 || rate > 10) rate = 0;
  TVoiceChoice choice;
  if (kind == engines::kVoicesKind || kind == engines::kVoices54Kind) choice.Voice = TEspeakBookVoice::Open(voice, rate);
  else if (kind == engines::kOwnEngineKind) choice.Voice = TOwnBookVoice::Open(rate, pitch);
  if (choice.Voice) return choice;
  // Reached only when no voice was opened above; kind 0 or an unknown kind is not reported as
  // replaced.
  choice.Replaced = kind == engines::kDispatcherVoicesKind || kind == engines::kVoicesKind ||
                    kind == engines::kVoices54Kind || kind == engines::kOwnEngineKind;
  // The fallback voices do not take the user's voice, rate or pitch.
  choice.Voice = TEspeakBookVoice::Open(0, 0);
  if (!choice.Voice) choice.Voice = TOwnBookVoice::Open(0, 0);
  return choice;
}

}  // namespace talking
