#pragma once
// The M4B audiobook of a talking book, joined from the sections' AAC parts already encoded: a
// chapter per section with its title, the book's title and author as tags, its cover as the
// cover art. The first section, the book's title and what comes before the first heading, is
// the start of the first chapter, so that the chapters are the book's contents.
//
// A section's part starts on the frame nearest to where the section starts in the DAISY book,
// so no section is more than half a frame (32 ms at 16 kHz) from its place, the error does not
// add up over the book, and the whole is exactly as long as the DAISY book.
#include <functional>
#include <string>
#include <vector>

#include "platform/m4b_file_writer.h"
#include "talking/daisy_book.h"
#include "talking/section_audio.h"

namespace talking {

// The sections' parts in the track, each at the frame nearest to its section's start.
std::vector<platform::TM4bPart> PartsOf(const std::vector<TSectionAudio>& audio, const std::vector<TSectionAac>& aac,
                                        const std::string& folder);

// The chapter marks of the sections, each where its part's first sample falls.
std::vector<platform::TM4bChapter> ChaptersOf(const TBookStructure& book, const std::vector<platform::TM4bPart>& parts);

// Writes the audiobook at path from the parts in folder; `cover` holds the cover image's bytes
// (JPEG or PNG), empty for none. False when it cannot be written or `going` turned false.
bool WriteM4bBook(const std::string& path, const std::string& folder, const TBookStructure& book,
                  const std::vector<TSectionAudio>& audio, const std::vector<TSectionAac>& aac,
                  const TBookMetadata& metadata, const std::string& cover, const std::function<bool()>& going);

}  // namespace talking
