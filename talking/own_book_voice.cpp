// The own engine as a talking book's voice: it plays into the sink of the phrase being read.
#include "talking/own_book_voice.h"

#include "engines/own_tts_adapter.h"
#include "tts/mbrola_driver.h"
#include "tts/own_engine.h"

namespace talking {
namespace {

constexpr int kOwnRate = 16000;

}  // namespace

std::unique_ptr<TOwnBookVoice> TOwnBookVoice::Open(int rate, int pitch) {
  tts::SetPlaySink(nullptr);
  tts::SetOutputFile("");
  if (!tts::StartOwnEngine(engines::OwnEngineFiles(), rate, pitch)) return nullptr;
  return std::unique_ptr<TOwnBookVoice>(new TOwnBookVoice);
}

TOwnBookVoice::~TOwnBookVoice() { tts::TtsClose(); }

int TOwnBookVoice::Rate() const { return kOwnRate; }

std::string TOwnBookVoice::Name() const { return "tarla " + engines::OwnEngineFiles().Voice; }

bool TOwnBookVoice::Speak(const TPhrase& phrase, sound::TSink& sink) {
  tts::SetPlaySink(&sink);
  bool spoken = tts::TtsSpeak(phrase.Text);
  tts::SetPlaySink(nullptr);
  return spoken;
}

}  // namespace talking
