#include "platform/move_into_place.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace platform {

bool MoveIntoPlace(const std::string& from, const std::string& to) {
  struct stat target {};
  if (::lstat(to.c_str(), &target) == 0 && S_ISREG(target.st_mode) &&
      ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) {
    ::unlink(from.c_str());  // the old file, now under the new one's former name
    return true;
  }
  // No file to replace, or a file system that cannot exchange.
  return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace platform
