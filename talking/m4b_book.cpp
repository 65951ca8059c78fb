/*
 * Lays the encoded sections end to end as one track and hands the platform writer a single book
 * description. PartsOf turns sample counts into frame positions, and ChaptersOf turns those
 * positions back into samples for its marks, so chapters follow the rounded parts.
 */
#include "talking/m4b_book.h"

#include "platform/cp1252.h"

namespace talking {

using platform::kAacFrame;

std::vector<platform::TM4bPart> PartsOf(const std::vector<TSectionAudio>& audio, const std::vector<TSectionAac>& aac,
                                        const std::string& folder) {
  std::vector<platform::TM4bPart> parts;
  std::uint64_t start = 0;
  for (std::size_t i = 0; i < audio.size() && i < aac.size(); ++i) {
    // Adding half a frame before dividing rounds to the nearest one: with 1024-sample frames, a
    // start of 1500 gives 2012 / 1024 = frame 1. The running start stays unrounded.
    parts.push_back({folder + "/" + aac[i].File, (start + kAacFrame / 2) / kAacFrame, aac[i].Packets});
    start += audio[i].Samples;
  }
  return parts;
}

std::vector<platform::TM4bChapter> ChaptersOf(const TBookStructure& book, const std::vector<platform::TM4bPart>& parts) {
  std::vector<platform::TM4bChapter> chapters;
  for (std::size_t i = 0; i < parts.size() && i < book.Sections.size(); ++i)
    chapters.push_back({parts[i].Frame * kAacFrame, platform::Cp1252ToUtf8(book.Sections[i].Title)});
  // A lone section keeps its mark.
  if (chapters.size() > 1) {
    chapters.erase(chapters.begin());
    chapters.front().Start = 0;
  }
  return chapters;
}

bool WriteM4bBook(const std::string& path, const std::string& folder, const TBookStructure& book,
                  const std::vector<TSectionAudio>& audio, const std::vector<TSectionAac>& aac,
                  const TBookMetadata& metadata, const std::string& cover, const std::function<bool()>& going) {
  // The lists are matched by index, and front() below needs a section.
  if (audio.empty() || audio.size() != book.Sections.size() || aac.size() != audio.size()) return false;
  std::uint64_t samples = 0;
  for (const TSectionAudio& section : audio) samples += section.Samples;
  std::vector<platform::TM4bPart> parts = PartsOf(audio, aac, folder);
  platform::TM4bBook m4b{platform::Cp1252ToUtf8(metadata.Title), platform::Cp1252ToUtf8(metadata.Creator),
                         audio.front().Rate, samples, parts, ChaptersOf(book, parts), cover};
  return platform::WriteM4b(path, m4b, going);
}

}  // namespace talking
