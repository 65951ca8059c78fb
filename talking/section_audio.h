#pragma once
// A section's audio as a sink: each phrase's samples are encoded into the section's MP3 file as
// they are written, and ending the phrase adds its pause (longer after a heading or a
// paragraph's end), which belongs to its clip. The clips are counted in the samples written,
// so they follow each other without gaps and end where the file ends.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/mp3_file_writer.h"
#include "sound/sink.h"
#include "talking/daisy_book.h"

namespace talking {

// The pause after a phrase, in samples at `rate`; `next` is the phrase that follows, if any.
std::size_t PauseAfter(const TPhrase& phrase, const TPhrase* next, int rate);

class TSectionEncoder final : public sound::TSink {
 public:
  // False when the file cannot be made.
  bool Open(const std::string& folder, const std::string& file, int rate, const platform::TMp3Tags& tags);
  // 16-bit mono samples at the section's rate; false for any other format or when a write failed.
  bool Write(const sound::TPcmFormat& format, std::span<const std::uint8_t> samples) override;
  // Ends the phrase with `pause` samples of silence; false once a write failed.
  bool EndPhrase(std::size_t pause);
  // Completes the file; false when any write failed.
  bool Finish() override;
  const TSectionAudio& Audio() const { return audio_; }

 private:
  platform::Mp3FileWriter writer_;
  TSectionAudio audio_;
  std::uint64_t phrase_begin_ = 0;
  bool failed_ = false;
};

}  // namespace talking
