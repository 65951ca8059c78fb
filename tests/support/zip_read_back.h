#pragma once
// A zip archive a test wrote, read back whole: each entry's name, bytes and whether it is stored.
#include <zip.h>

#include <string>
#include <vector>

namespace test_support {

struct TReadEntry {
  std::string Name, Bytes;
  bool Stored = false;
};

// The entries in the archive's order; none when it cannot be opened.
inline std::vector<TReadEntry> ReadZipEntries(const std::string& path) {
  std::vector<TReadEntry> entries;
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (!archive) return entries;
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t stat;
    zip_stat_index(archive, i, 0, &stat);
    std::string bytes(stat.size, '\0');
    zip_file_t* file = zip_fopen_index(archive, i, 0);
    zip_fread(file, bytes.data(), bytes.size());
    zip_fclose(file);
    entries.push_back({stat.name, bytes, stat.comp_method == ZIP_CM_STORE});
  }
  zip_discard(archive);
  return entries;
}

}  // namespace test_support
