/*
 * Swaps each backslash for a slash in its own copy.
 */
#include "book/path_parts.h"

#include <algorithm>

namespace book {

std::string ToForwardSlashes(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

}  // namespace book
