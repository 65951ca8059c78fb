// The own engine as a talking book's voice: its audio, handed over as wave images, is gathered
// instead of played.
#include "talking/own_book_voice.h"

#include <cstring>

#include "engines/own_tts_adapter.h"
#include "platform/wave_header.h"
#include "tts/front_end.h"
#include "tts/mbrola_driver.h"

namespace talking {
namespace {

constexpr int kOwnRate = 16000;

// Where the engine's images go while a phrase is spoken.
std::vector<std::int16_t>* g_gathered = nullptr;

void Gather(std::span<const std::uint8_t> image) {
  if (!g_gathered || image.size() <= platform::WaveHeaderSize) return;
  std::size_t count = (image.size() - platform::WaveHeaderSize) / 2;
  std::size_t at = g_gathered->size();
  g_gathered->resize(at + count);
  std::memcpy(g_gathered->data() + at, image.data() + platform::WaveHeaderSize, count * 2);
}

}  // namespace

std::unique_ptr<TOwnBookVoice> TOwnBookVoice::Open(int rate, int pitch) {
  const engines::TOwnTtsFiles& files = engines::OwnTtsFiles();
  tts::SetWaveOutput({Gather, [] { return false; }, [] {}, nullptr, nullptr});
  tts::SetOutputFile("");
  const tts::TLanguageFiles& language = files.Language;
  if (!tts::TtsStart(files.Voice, language.Rules, language.Exceptions, language.Abbreviations,
                     language.Prosody, language.Diphones))
    return nullptr;
  const tts::TVoiceFactors factors = tts::VoiceFactorsOf(rate, pitch);
  tts::SetVoiceFactors(factors.Pitch, factors.Duration);
  return std::unique_ptr<TOwnBookVoice>(new TOwnBookVoice);
}

TOwnBookVoice::~TOwnBookVoice() { tts::TtsClose(); }

int TOwnBookVoice::Rate() const { return kOwnRate; }

std::string TOwnBookVoice::Name() const { return "tarla " + engines::OwnTtsFiles().Voice; }

bool TOwnBookVoice::Speak(const TPhrase& phrase, std::vector<std::int16_t>& samples) {
  g_gathered = &samples;
  bool spoken = tts::TtsSpeak(phrase.Text);
  g_gathered = nullptr;
  return spoken;
}

}  // namespace talking
