// A section's phrases into its MP3 file.
#include "talking/section_audio.h"

#include <algorithm>
#include <cstring>

namespace talking {

std::size_t PauseAfter(const TPhrase& phrase, const TPhrase* next, int rate) {
  int ms = 250;
  if (phrase.Kind == TPhraseKind::Heading || !next) ms = 700;
  else if (next->StartsBlock) ms = 450;
  return static_cast<std::size_t>(rate) * ms / 1000;
}

bool TSectionEncoder::Open(const std::string& folder, const std::string& file, int rate,
                           const platform::TMp3Tags& tags) {
  audio_ = {file, rate, 0, {}};
  phrase_begin_ = 0;
  failed_ = false;
  return writer_.Open(folder + "/" + file, rate, tags);
}

bool TSectionEncoder::Write(const sound::TPcmFormat& format, std::span<const std::uint8_t> samples) {
  if (format != sound::TPcmFormat{audio_.Rate, 16, 1}) return failed_ = true, false;
  constexpr std::size_t kStep = 1 << 14;
  std::int16_t block[kStep];
  for (std::size_t done = 0; !failed_ && done + 1 < samples.size(); done += kStep * 2) {
    std::size_t count = std::min(kStep, (samples.size() - done) / 2);
    std::memcpy(block, samples.data() + done, count * 2);
    failed_ = !writer_.Write(block, count);
  }
  return !failed_;
}

bool TSectionEncoder::EndPhrase(std::size_t pause) {
  static const std::vector<std::int16_t> silence(4096, 0);
  for (std::size_t left = pause; !failed_ && left > 0; left -= std::min(left, silence.size()))
    failed_ = !writer_.Write(silence.data(), std::min(left, silence.size()));
  audio_.Samples = writer_.Samples();
  audio_.Clips.push_back({phrase_begin_, audio_.Samples});
  phrase_begin_ = audio_.Samples;
  return !failed_;
}

bool TSectionEncoder::Finish() { return writer_.Close() && !failed_; }

}  // namespace talking
