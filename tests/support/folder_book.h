#pragma once
// A folder of test files turned into a book's archive, the way a packer would: the files of the
// folder and below under their relative names, mimetype first and stored, the rest deflated.
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "book/book_archive.h"
#include "book/lvvars.h"

namespace book_test {

inline void ZipFolder(const std::filesystem::path& folder, const std::filesystem::path& archive) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), folder).generic_string());
  std::sort(names.begin(), names.end());
  std::stable_partition(names.begin(), names.end(), [](const std::string& name) { return name == "mimetype"; });
  int error = 0;
  zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip) throw std::runtime_error("cannot make " + archive.string());
  for (const std::string& name : names) {
    zip_source_t* source = zip_source_file(zip, (folder / name).c_str(), 0, -1);
    const zip_int64_t index = source ? zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) throw std::runtime_error("cannot add " + name);
    zip_set_file_compression(zip, index, name == "mimetype" ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
  }
  if (zip_close(zip) != 0) throw std::runtime_error("cannot write " + archive.string());
}

// Makes the folder's archive the run's, as the extraction would.
inline void OpenFolderAsBook(book::TBookRun& run, const std::filesystem::path& folder) {
  static std::atomic<int> count{0};
  const std::filesystem::path archive = std::filesystem::temp_directory_path() /
      ("livraud-book-" + std::to_string(::getpid()) + "-" + std::to_string(count++) + ".epub");
  ZipFolder(folder, archive);
  book::TArchiveFault fault = book::TArchiveFault::None;
  run.Archive = book::TBookArchive::Open(archive.string(), UINT64_MAX, fault);
  std::filesystem::remove(archive);  // the open archive keeps its data
  if (!run.Archive) throw std::runtime_error("cannot open the archive of " + folder.string());
}

}  // namespace book_test
