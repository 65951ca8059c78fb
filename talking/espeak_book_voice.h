#pragma once
// eSpeak NG reading a talking book: the voice the settings number (Brazilian Portuguese first) at
// their rate, and for a passage in another language the library's voice of that language when it
// has one. It drives the library's one stream of the process, so it must not exist while eSpeak
// NG speaks to the user; Speak waits on the calling thread for each phrase's samples.
#include <memory>
#include <optional>
#include <string>

#include "talking/book_voice.h"

namespace talking {

class TEspeakBookVoice final : public TBookVoice {
 public:
  // Nothing when the library cannot start or has no voice. A voice number outside the
  // installed voices selects voice 1.
  static std::unique_ptr<TEspeakBookVoice> Open(int voice, int rate);
  ~TEspeakBookVoice() override;

  int Rate() const override { return rate_; }
  std::string Name() const override { return name_; }
  bool Speak(const TPhrase& phrase, sound::TSink& sink) override;

 private:
  TEspeakBookVoice() = default;
  // Selects the voice for a language ("" for the book's own); false when none fits.
  bool Select(const std::string& language);

  int rate_ = 0;
  std::string identifier_, name_;
  std::optional<std::string> selected_;  // the language whose voice speaks now
};

}  // namespace talking
