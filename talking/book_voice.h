#pragma once
// A voice as the talking book drives it: a phrase in, its samples (16-bit mono at the voice's
// own rate) out into a sink, on the thread that asks.
#include <string>

#include "sound/sink.h"
#include "talking/book_structure.h"

namespace talking {

class TBookVoice {
 public:
  virtual ~TBookVoice() = default;
  // Samples per second of what Speak writes.
  virtual int Rate() const = 0;
  // The voice's name, as the book names its narrator.
  virtual std::string Name() const = 0;
  // Writes the phrase's samples into the sink; false when the voice or the sink failed.
  virtual bool Speak(const TPhrase& phrase, sound::TSink& sink) = 0;
};

}  // namespace talking
