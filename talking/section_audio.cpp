// A section's phrases into its MP3 file and its AAC part.
#include "talking/section_audio.h"

#include <algorithm>
#include <cstring>

namespace talking {
namespace {

using platform::kAacFrame;

// Longer silences pass this one block repeatedly. Encoders on different threads can share it, as
// it is built once and never changed.
const std::vector<std::int16_t>& Silence() {
  static const std::vector<std::int16_t> silence(4096, 0);
  return silence;
}

// The frames of a section of `samples` samples that its AAC part keeps: all but the last two
// whole frames and what is left of the last.
std::uint64_t KeptFrames(std::uint64_t samples) { return samples / kAacFrame - 2; }

}  // namespace

std::size_t PauseAfter(const TPhrase& phrase, const TPhrase* next, int rate) {
  int ms = 250;
  // A null next takes this branch, so the one below can dereference it. At 22050 Hz, 450 ms gives
  // 9922 samples, the half dropped.
  if (phrase.Kind == TPhraseKind::Heading || !next) ms = 700;
  else if (next->StartsBlock) ms = 450;
  return static_cast<std::size_t>(rate) * ms / 1000;
}

bool TSectionEncoder::Open(const std::string& folder, const std::string& file, int rate,
                           const platform::TMp3Tags& tags, const std::string& aac_file) {
  // The counts start afresh because a lane opens the same encoder again for its next section.
  audio_ = {file, rate, 0, {}};
  aac_ = {aac_file, 0};
  phrase_begin_ = aac_silence_ = 0;
  failed_ = false;
  with_mp3_ = !file.empty();
  with_aac_ = !aac_file.empty();
  return (!with_mp3_ || mp3_.Open(folder + "/" + file, rate, tags)) &&
         (!with_aac_ || aac_writer_.Open(folder + "/" + aac_file, rate));
}

bool TSectionEncoder::Write(const sound::TPcmFormat& format, std::span<const std::uint8_t> samples) {
  if (format != sound::TPcmFormat{audio_.Rate, 16, 1}) return failed_ = true, false;
  // Pauses held back by EndPhrase go in whole now that another write shows they were not the
  // section's last.
  if (with_aac_ && aac_silence_ > 0) {
    failed_ = !WriteAacSilence(aac_silence_);
    aac_silence_ = 0;
  }
  constexpr std::size_t kStep = 1 << 14;
  std::int16_t block[kStep];
  // An odd byte at the end is left out: 5 bytes give 2 samples.
  for (std::size_t done = 0; !failed_ && done + 1 < samples.size(); done += kStep * 2) {
    std::size_t count = std::min(kStep, (samples.size() - done) / 2);
    std::memcpy(block, samples.data() + done, count * 2);
    failed_ = !WriteSamples(block, count);
  }
  return !failed_;
}

bool TSectionEncoder::WriteSamples(const std::int16_t* samples, std::size_t count) {
  audio_.Samples += count;
  return (!with_mp3_ || mp3_.Write(samples, count)) && (!with_aac_ || aac_writer_.Write(samples, count));
}

// Leaves audio_.Samples alone, since EndPhrase has already counted this silence.
bool TSectionEncoder::WriteAacSilence(std::uint64_t count) {
  for (std::uint64_t left = count; left > 0;) {
    std::size_t step = std::min<std::uint64_t>(left, Silence().size());
    if (!aac_writer_.Write(Silence().data(), step)) return false;
    left -= step;
  }
  return true;
}

bool TSectionEncoder::EndPhrase(std::size_t pause) {
  for (std::size_t left = pause; !failed_ && left > 0;) {
    std::size_t step = std::min(left, Silence().size());
    failed_ = with_mp3_ && !mp3_.Write(Silence().data(), step);
    left -= step;
  }
  audio_.Samples += pause;
  // Only tallied for the AAC part: whether this pause is the last, to be cut short, is known only
  // in Finish.
  aac_silence_ += pause;
  audio_.Clips.push_back({phrase_begin_, audio_.Samples});
  phrase_begin_ = audio_.Samples;
  return !failed_;
}

bool TSectionEncoder::Finish() {
  bool mp3 = !with_mp3_ || mp3_.Close();
  if (!with_aac_) return mp3 && !failed_;
  // The part's last kept frame must code silence alone: its window, two frames long, lies in
  // the pause.
  const std::uint64_t given = audio_.Samples - aac_silence_;
  // In frames, a section of 100.5 ending in a pause of 5 keeps 98; 95.5 were given, so 2.5 of
  // silence are added. With at least 5 in the pause, the subtraction below cannot go under zero.
  const bool fits = aac_silence_ >= 5 * kAacFrame;
  if (fits) aac_.Packets = KeptFrames(audio_.Samples);
  if (!failed_ && fits) failed_ = !WriteAacSilence(aac_.Packets * kAacFrame - given);
  // Close comes first so that the part is closed even when the pause is too short.
  bool aac = aac_writer_.Close() && fits && aac_writer_.Packets() > aac_.Packets;
  return mp3 && aac && !failed_;
}

}  // namespace talking
