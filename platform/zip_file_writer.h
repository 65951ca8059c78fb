#pragma once
// A zip archive written from files on disk, its entries in the order given: an EPUB book's
// mimetype comes first and stored, the rest deflated.
#include <string>
#include <vector>

namespace platform {

struct TZipEntry {
  std::string Name;  // the name inside the archive, UTF-8
  std::string File;  // the file holding its bytes
  bool Stored = false;
};

// Writes the archive at `path`, replacing what was there; false (and `path` left as it was) when
// a file cannot be read or the archive cannot be written.
bool WriteZip(const std::string& path, const std::vector<TZipEntry>& entries);

}  // namespace platform
