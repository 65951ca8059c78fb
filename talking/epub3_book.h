#pragma once
// The EPUB 3 talking book: the book's own documents, images and styles, each phrase of its
// content documents marked with an id, one media overlay per content document pairing each
// phrase with its clip in the sections' MP3 files (copied in, not encoded again), a style that
// shows the phrase being read, and a package of version 3.0 that names them all. A book that
// has only an NCX also gets a navigation document made from it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "talking/daisy_book.h"

namespace talking {

// The book the EPUB is made from, its files read again from its archive as they are written.
struct TEpubSource {
  std::string PackageName;             // the package document's name in the archive
  std::string Modified;                // the time of this change of the book: "2027-01-03T13:30:00Z"
  std::vector<std::string> Documents;  // the manifest ids of the documents the structure read, in its order
  // The archive name of the file a href written in the file `base` (an archive name) names,
  // percent-decoded and dots resolved; empty for a href outside the book.
  std::function<std::string(std::string_view base, std::string_view href)> Resolve;
  std::function<bool(const std::string& name)> Has;
  // The file's bytes; false when it is missing or damaged.
  std::function<bool(const std::string& name, std::string& bytes)> Read;
};

// Writes the book at `path`; `folder` holds the audio files, and the files of the archive while
// it is made. False when it cannot be written or `going` turned false.
bool WriteEpub3Book(const std::string& path, const std::string& folder, const TBookStructure& book,
                    const std::vector<TSectionAudio>& audio, const TBookMetadata& metadata,
                    const TEpubSource& source, const std::function<bool()>& going);

}  // namespace talking
