/*
 * Tries a hard link first, then a full copy.
 */
#include "platform/link_or_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

namespace platform {

bool LinkOrCopyFile(const std::string& from, const std::string& to) {
  ::unlink(to.c_str());
  // linkat never overwrites an existing name, so the unlink above must come first.
  if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  std::error_code error;
  return std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
}

}  // namespace platform
