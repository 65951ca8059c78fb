// Folders made beside their place and exchanged into it.
#include "platform/folder_replacement.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

namespace platform {

namespace fs = std::filesystem;

namespace {

// The mode of a folder made as mkdir makes one: what the user's umask allows of 0777.
mode_t UsualFolderMode() {
  // umask() tells the old mask only by setting a new one, hence the second call to restore it; a
  // mask of 022 gives 0755.
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0777 & ~mask;
}

}  // namespace

std::string MakeFolderBeside(const std::string& target) {
  std::string name = target + ".parcial-XXXXXX";
  // mkdtemp writes the six characters it chose over the X's in name's own buffer, so name then
  // holds the real path.
  if (!::mkdtemp(name.data())) return "";
  return name;
}

void RemoveFoldersLeftBeside(const std::string& target) {
  const fs::path place(target);
  const std::string prefix = place.filename().string() + ".parcial-";
  std::error_code error;
  // A bare name has an empty parent path, which cannot be opened as a folder.
  fs::path folder = place.parent_path().empty() ? fs::path(".") : place.parent_path();
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    // For "libro" the prefix has 14 characters, so only names of exactly 20 match. is_directory
    // follows links, hence the separate symlink test.
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
        entry.is_directory(error) && !entry.is_symlink(error))
      RemoveFolder(entry.path().string());
  }
}

bool PutFolderInPlace(const std::string& from, const std::string& to) {
  // The exchange needs both names to exist. When `to` is missing, the plain rename below does the
  // work, and it refuses to overwrite anything.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) {
    RemoveFolder(from);  // now the old folder
  } else if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
    return false;
  }
  ::chmod(to.c_str(), UsualFolderMode());
  return true;
}

void RemoveFolder(const std::string& folder) {
  std::error_code error;
  fs::remove_all(folder, error);
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  // A folder that cannot be opened yields an empty list instead of an exception.
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
    if (entry.is_regular_file(error)) names.push_back(entry.path().filename().string());
  // Directory iteration has no specified order.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace platform
