#include "talking/m4b_book.h"

#include "platform/cp1252.h"

namespace talking {

std::vector<platform::TM4bChapter> ChaptersOf(const TBookStructure& book, const std::vector<TSectionAudio>& audio) {
  std::vector<platform::TM4bChapter> chapters;
  std::uint64_t start = 0;
  for (std::size_t i = 0; i < audio.size() && i < book.Sections.size(); ++i) {
    chapters.push_back({start, platform::Cp1252ToUtf8(book.Sections[i].Title)});
    start += audio[i].Samples;
  }
  if (chapters.size() > 1) {
    chapters.erase(chapters.begin());
    chapters.front().Start = 0;
  }
  return chapters;
}

bool WriteM4bBook(const std::string& path, const std::string& folder, const TBookStructure& book,
                  const std::vector<TSectionAudio>& audio, const TBookMetadata& metadata,
                  const std::string& cover, const std::function<bool()>& going) {
  if (audio.empty() || audio.size() != book.Sections.size()) return false;
  platform::TM4bBook m4b{platform::Cp1252ToUtf8(metadata.Title), platform::Cp1252ToUtf8(metadata.Creator),
                         audio.front().Rate, {}, ChaptersOf(book, audio), cover};
  for (const TSectionAudio& section : audio) m4b.Audio.push_back({folder + "/" + section.File, section.Samples});
  return platform::WriteM4b(path, m4b, going);
}

}  // namespace talking
