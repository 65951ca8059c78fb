/*
 * Holds at most one regular file as a private read-only mapping, and Open drops the previous one
 * before trying the new path, so pointers from Data end there even when Open fails.
 */
#include "platform/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

TMappedFile::~TMappedFile() { Close(); }

bool TMappedFile::Open(const std::string& path) {
  Close();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  // mmap refuses a length of zero, so an empty file skips it and still succeeds.
  if (ok && info.st_size > 0) {
    void* mapped = ::mmap(nullptr, std::size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ok = mapped != MAP_FAILED;
    if (ok) {
      bytes_ = static_cast<const std::uint8_t*>(mapped);
      size_ = std::size_t(info.st_size);
    }
  }
  ::close(fd);
  opened_ = ok;
  return ok;
}

void TMappedFile::Close() {
  if (bytes_) ::munmap(const_cast<std::uint8_t*>(bytes_), size_);
  bytes_ = nullptr;
  size_ = 0;
  opened_ = false;
}

}  // namespace platform
