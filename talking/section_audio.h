#pragma once
// A section's audio: each phrase spoken, followed by a pause that belongs to its clip (longer
// after a heading or a paragraph's end), encoded into the section's MP3 file. The clips are
// counted in the samples written, so they follow each other without gaps and end where the
// file ends.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/mp3_file_writer.h"
#include "talking/daisy_book.h"

namespace talking {

// The pause after a phrase, in samples at `rate`; `next` is the phrase that follows, if any.
std::size_t PauseAfter(const TPhrase& phrase, const TPhrase* next, int rate);

// Writes phrases' samples, each followed by its pause, into one file and keeps their clips.
class TSectionEncoder {
 public:
  // False when the file cannot be made.
  bool Open(const std::string& folder, const std::string& file, int rate, const platform::TMp3Tags& tags);
  // One phrase's samples and pause; false once a write failed.
  bool Add(std::span<const std::int16_t> samples, std::size_t pause);
  // Completes the file; false when any write failed.
  bool Close();
  const TSectionAudio& Audio() const { return audio_; }

 private:
  platform::Mp3FileWriter writer_;
  TSectionAudio audio_;
};

}  // namespace talking
