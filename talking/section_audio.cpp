// A section's phrases into its MP3 file.
#include "talking/section_audio.h"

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
  return writer_.Open(folder + "/" + file, rate, tags);
}

bool TSectionEncoder::Add(std::span<const std::int16_t> samples, std::size_t pause) {
  static const std::vector<std::int16_t> silence(4096, 0);
  bool ok = writer_.Write(samples.data(), samples.size());
  for (std::size_t left = pause; ok && left > 0; left -= std::min(left, silence.size()))
    ok = writer_.Write(silence.data(), std::min(left, silence.size()));
  std::uint64_t begin = audio_.Samples;
  audio_.Samples = writer_.Samples();
  audio_.Clips.push_back({begin, audio_.Samples});
  return ok;
}

bool TSectionEncoder::Close() { return writer_.Close(); }

}  // namespace talking
