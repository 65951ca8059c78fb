// A zip archive's entries through libzip, which checks each one's CRC as it reads it whole.
#include "talking/zip_entries.h"

#include <zip.h>

#include "platform/regular_file.h"

namespace talking {

// Opens an archive from a descriptor of a regular file and reads entries whole into memory. Once
// zip_fdopen succeeds the archive owns the descriptor; when it fails, the descriptor is still ours
// to close.
std::unique_ptr<TZipEntries> TZipEntries::Open(const std::string& path) {
  const platform::TRegularFile file = platform::OpenRegularFile(path);
  if (file.Descriptor < 0) return nullptr;
  int error = 0;
  zip* archive = zip_fdopen(file.Descriptor, 0, &error);
  if (!archive) {
    platform::CloseDescriptor(file.Descriptor);
    return nullptr;
  }
  return std::unique_ptr<TZipEntries>(new TZipEntries(archive));
}

// Closes the archive without writing anything back to it.
TZipEntries::~TZipEntries() { zip_discard(archive_); }

bool TZipEntries::Has(const std::string& name) const { return zip_name_locate(archive_, name.c_str(), 0) >= 0; }

std::optional<std::string> TZipEntries::Read(const std::string& name) const {
  zip_stat_t stat;
  if (zip_stat(archive_, name.c_str(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) || stat.size > kLargestEntry)
    return std::nullopt;
  zip_file_t* file = zip_fopen(archive_, name.c_str(), 0);
  if (!file) return std::nullopt;
  std::string bytes(stat.size, '\0');
  zip_uint64_t got = 0;
  for (zip_int64_t n; got < bytes.size() && (n = zip_fread(file, bytes.data() + got, bytes.size() - got)) > 0;)
    got += static_cast<zip_uint64_t>(n);
  char past;
  // Asking for one byte more must give 0, the end of the data: a longer entry gives 1, and a CRC
  // mismatch, found at the end, gives an error.
  bool whole = got == bytes.size() && zip_fread(file, &past, 1) == 0;
  return zip_fclose(file) == 0 && whole ? std::optional<std::string>(std::move(bytes)) : std::nullopt;
}

}  // namespace talking
