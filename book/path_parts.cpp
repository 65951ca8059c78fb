/*
 * Cuts and normalises paths as plain text, without asking the file system whether anything exists.
 */
#include "book/path_parts.h"

#include <algorithm>

namespace book {

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ToForwardSlashes(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

}  // namespace book
