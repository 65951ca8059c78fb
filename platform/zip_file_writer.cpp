/*
 * Collects the entries in a libzip archive, which zip_close then writes out in one go; an earlier
 * failure discards it all.
 */
#include "platform/zip_file_writer.h"

#include <zip.h>

namespace platform {

bool WriteZip(const std::string& path, const std::vector<TZipEntry>& entries) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) return false;
  bool added = true;
  for (const TZipEntry& entry : entries) {
    zip_source_t* source = zip_source_file(archive, entry.File.c_str(), 0, -1);
    const zip_int64_t index = source ? zip_file_add(archive, entry.Name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      // The archive owns a source only after zip_file_add succeeds; until then it must be freed
      // here.
      if (source) zip_source_free(source);
      added = false;
      break;
    }
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), entry.Stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9);
  }
  if (added && zip_close(archive) == 0) return true;
  // A failed zip_close leaves the archive open, so it is released here too.
  zip_discard(archive);
  return false;
}

}  // namespace platform
