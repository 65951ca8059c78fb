#pragma once
// The M4B audiobook of a talking book, written from the sections' MP3 files already made: a
// chapter per section with its title, the book's title and author as tags, its cover as the
// cover art. The first section, the book's title and what comes before the first heading, is
// the start of the first chapter, so that the chapters are the book's contents.
#include <functional>
#include <string>
#include <vector>

#include "platform/m4b_file_writer.h"
#include "talking/daisy_book.h"

namespace talking {

// The chapter marks of the sections, a mark's start the samples of the sections before it.
std::vector<platform::TM4bChapter> ChaptersOf(const TBookStructure& book, const std::vector<TSectionAudio>& audio);

// Writes the audiobook at path from the audio files in folder; `cover` holds the cover image's
// bytes (JPEG or PNG), empty for none. False when it cannot be written or `going` turned false.
bool WriteM4bBook(const std::string& path, const std::string& folder, const TBookStructure& book,
                  const std::vector<TSectionAudio>& audio, const TBookMetadata& metadata,
                  const std::string& cover, const std::function<bool()>& going);

}  // namespace talking
