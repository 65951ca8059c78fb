#pragma once
// What the central directory of a zip archive says, read before anything is extracted, so that a
// hostile or oversized book is refused before the unzip program touches it.
#include <cstdint>
#include <string>

namespace book {

struct TArchiveSummary {
  bool IsZip = false;        // an end-of-central-directory record and a readable directory
  bool Unsafe = false;       // an entry would land outside the folder, or is a symbolic link
  std::uint64_t ExpandedSize = 0;  // sum of the entries' uncompressed sizes
  std::uint64_t Entries = 0;
};
TArchiveSummary SummarizeArchive(const std::string& archive_path);

// Whether an entry name would stay inside the folder it is extracted into.
bool EntryNameIsSafe(const std::string& name);

}  // namespace book
