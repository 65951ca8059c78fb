// eSpeak NG as a talking book's voice.
#include "talking/espeak_book_voice.h"

#include <chrono>
#include <thread>

#include "engines/espeak_engine.h"
#include "platform/cp1252.h"
#include "platform/espeak_stream.h"

namespace talking {

std::unique_ptr<TEspeakBookVoice> TEspeakBookVoice::Open(int voice, int rate) {
  if (!platform::EspeakStreamStart([] {})) return nullptr;
  std::vector<platform::TEspeakVoiceInfo> voices = engines::EspeakVoiceCollection();
  if (voices.empty()) {
    // No object exists yet whose destructor would end the stream.
    platform::EspeakStreamEnd();
    return nullptr;
  }
  // Voices count from 1; a number outside the list means the first.
  if (voice < 1 || voice > static_cast<int>(voices.size())) voice = 1;
  std::unique_ptr<TEspeakBookVoice> book_voice(new TEspeakBookVoice);
  book_voice->identifier_ = voices[voice - 1].Identifier;
  book_voice->name_ = "eSpeak NG " + platform::Utf8ToCp1252(voices[voice - 1].Name);
  book_voice->rate_ = platform::EspeakStreamRate();
  // The object now owns the stream, so its destructor ends it on this return.
  if (!book_voice->Select("")) return nullptr;
  int words_per_minute = engines::EspeakWordsPerMinute(rate);
  platform::EspeakStreamSetRate(words_per_minute ? words_per_minute : platform::EspeakNormalRate);
  return book_voice;
}

TEspeakBookVoice::~TEspeakBookVoice() { platform::EspeakStreamEnd(); }

// Tries the whole tag, then the part before the first '-': pt-BR, then pt. Failing both, it falls
// back to the book's own voice; selected_ then holds the empty string, so the language is tried
// again at the next phrase that asks for it.
bool TEspeakBookVoice::Select(const std::string& language) {
  if (selected_ == language) return true;
  bool found = language.empty() ? platform::EspeakStreamSelectVoice(identifier_)
                                : platform::EspeakStreamSelectVoice(language) ||
                                      platform::EspeakStreamSelectVoice(language.substr(0, language.find('-')));
  if (found) selected_ = language;
  return found || (!language.empty() && Select(""));
}

bool TEspeakBookVoice::Speak(const TPhrase& phrase, sound::TSink& sink) {
  if (!Select(phrase.Language)) return false;
  if (!platform::EspeakStreamSay(platform::Cp1252ToUtf8(phrase.Text))) return false;
  constexpr std::size_t kTake = 1 << 14;
  const sound::TPcmFormat format{rate_, 16, 1};
  std::vector<std::int16_t> samples;
  bool written = true;
  // Samples can still wait after speaking has ended, so both are asked.
  while (platform::EspeakStreamSpeaking() || platform::EspeakStreamWaiting() > 0) {
    samples.clear();
    if (platform::EspeakStreamTake(samples, kTake) == 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(500));
      continue;
    }
    // After a failed write the sink gets nothing more, but the loop goes on taking samples, so
    // that none are left over for the next phrase.
    written = written && sink.Write(format, {reinterpret_cast<const std::uint8_t*>(samples.data()), samples.size() * 2});
  }
  return written;
}

}  // namespace talking
