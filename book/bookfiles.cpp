/*
 * Finds and reads a book's files in the run's archive, treating a run without an archive like a
 * missing file.
 */
#include "book/bookfiles.h"

#include "book/book_archive.h"
#include "book/lvvars.h"
#include "book/path_parts.h"

namespace book {

bool ReadBookFile(const TBookRun& run, std::string_view reference, std::string& bytes) {
  if (!run.Archive) return false;
  const std::optional<std::size_t> entry = run.Archive->Names().Find(reference);
  return entry && run.Archive->Read(*entry, bytes);
}

std::optional<std::size_t> FindManifestFile(const TBookRun& run, std::string_view href) {
  if (!run.Archive) return std::nullopt;
  // Nothing is put between folder and href, so FolderOf has to supply the '/' itself;
  // ReadManifestFile relies on the same.
  return run.Archive->Names().Find(FolderOf(run.OpfPath) + std::string(href));
}

bool ReadManifestFile(const TBookRun& run, std::string_view href, std::string& bytes) {
  return ReadBookFile(run, FolderOf(run.OpfPath) + std::string(href), bytes);
}

}  // namespace book
