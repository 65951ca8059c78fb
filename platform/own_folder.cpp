/*
 * Makes a folder and writes files into it through a descriptor of that folder, refusing a symbolic
 * link at the folder's own path or at the file name.
 */
#include "platform/own_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace platform {

bool MakeRealFolder(const std::string& folder) {
  std::error_code error;
  const std::filesystem::path path(folder);
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) return false;
  struct stat info {};
  // mkdir reports EEXIST for a link or a file too; lstat does not follow links, so this test
  // decides.
  return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool WriteFileInFolder(const std::string& folder, const std::string& name, std::string_view bytes) {
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) return false;
  // Resolved from dir, so the file lands in the folder just opened even if its path changes
  // meanwhile.
  const int fd = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  ::close(dir);
  if (fd < 0) return false;
  bool written = true;
  for (std::size_t at = 0; written && at < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
    if (n < 0 && errno == EINTR) continue;
    written = n > 0;
    if (written) at += static_cast<std::size_t>(n);
  }
  // close stands first so that the descriptor is released even after a failed write.
  return ::close(fd) == 0 && written;
}

}  // namespace platform
