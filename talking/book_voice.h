#pragma once
// A voice as the talking book drives it: a phrase in, its samples out (16-bit mono at the voice's
// own rate), on the thread that asks.
#include <cstdint>
#include <string>
#include <vector>

#include "talking/book_structure.h"

namespace talking {

class TBookVoice {
 public:
  virtual ~TBookVoice() = default;
  // Samples per second of what Speak gives.
  virtual int Rate() const = 0;
  // The voice's name, as the book names its narrator.
  virtual std::string Name() const = 0;
  // Appends the phrase's samples; false when the voice failed.
  virtual bool Speak(const TPhrase& phrase, std::vector<std::int16_t>& samples) = 0;
};

}  // namespace talking
