#pragma once
// The own Portuguese engine reading a talking book, with the language files and voice the
// settings of section "TARLATTS" name, at the suite's rate and pitch. The engine keeps one state
// for the process, so only one such voice may exist at a time, and never while the engine speaks
// to the user; once it is released the engine plays nowhere until it is given a sink again.
#include <memory>

#include "talking/book_voice.h"

namespace talking {

class TOwnBookVoice final : public TBookVoice {
 public:
  // Nothing when the engine's library, voice or language files fail.
  static std::unique_ptr<TOwnBookVoice> Open(int rate, int pitch);
  ~TOwnBookVoice() override;

  int Rate() const override;
  std::string Name() const override;
  bool Speak(const TPhrase& phrase, sound::TSink& sink) override;

 private:
  TOwnBookVoice() = default;
};

}  // namespace talking
