#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

TRegularFile OpenRegularFile(const std::string& path) {
  TRegularFile file;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return file;
  if (!S_ISREG(info.st_mode)) {
    file.NotRegular = true;
    return file;
  }
  // Opened without waiting, and checked again, in case something else took the name meanwhile.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return file;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    file.NotRegular = true;
    ::close(fd);
    return file;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  file.Descriptor = fd;
  return file;
}

void CloseDescriptor(int descriptor) { ::close(descriptor); }

}  // namespace platform
