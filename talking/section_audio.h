#pragma once
// A section's audio as a sink: each phrase's samples are encoded as they are written into the
// section's MP3 file and, for the audiobook, its part of the AAC track; ending the phrase adds
// its pause (longer after a heading or a paragraph's end), which belongs to its clip. The clips
// are counted in the samples written, so they follow each other without gaps and end where the
// file ends.
//
// The AAC part leaves out the end of the section's last pause: it stops on a whole frame that
// lies in that silence, and the track fills the rest with silent frames up to the next section,
// so that sections encoded apart join in silence (talking/m4b_book.h).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/aac_part_file.h"
#include "platform/mp3_file_writer.h"
#include "sound/sink.h"
#include "talking/daisy_book.h"

namespace talking {

// The pause after a phrase, in samples at `rate`; `next` is the phrase that follows, if any.
std::size_t PauseAfter(const TPhrase& phrase, const TPhrase* next, int rate);

// A section's part of the audiobook's track: the file in the book's folder and how many of its
// first packets the track takes.
struct TSectionAac {
  std::string File;
  std::uint64_t Packets = 0;
};

class TSectionEncoder final : public sound::TSink {
 public:
  // Makes the MP3 file `file` in folder, none when it is empty, and the AAC part `aac_file`, none
  // when it is empty; false when a file cannot be made.
  bool Open(const std::string& folder, const std::string& file, int rate, const platform::TMp3Tags& tags,
            const std::string& aac_file = "");
  // 16-bit mono samples at the section's rate; false for any other format or when a write failed.
  bool Write(const sound::TPcmFormat& format, std::span<const std::uint8_t> samples) override;
  // Ends the phrase with `pause` samples of silence; false once a write failed.
  bool EndPhrase(std::size_t pause);
  // Completes the files; false when any write failed, or with an AAC part when the last pause is
  // too short for the part to end in it.
  bool Finish() override;
  const TSectionAudio& Audio() const { return audio_; }
  const TSectionAac& Aac() const { return aac_; }

 private:
  bool WriteSamples(const std::int16_t* samples, std::size_t count);
  bool WriteAacSilence(std::uint64_t count);

  platform::TMp3FileWriter mp3_;
  platform::TAacPartWriter aac_writer_;
  bool with_mp3_ = false, with_aac_ = false;
  TSectionAudio audio_;
  TSectionAac aac_;
  std::uint64_t phrase_begin_ = 0;
  std::uint64_t aac_silence_ = 0;  // pause samples the AAC part has not been given yet
  bool failed_ = false;
};

}  // namespace talking
