#include "platform/replacement_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <random>
#include <system_error>

#include "platform/move_into_place.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kSuffixLength = 13;  // ".%08x.tmp"

// Whether `name` is `base` followed by the suffix a replacement file is written under.
bool IsTemporaryNameOf(const std::string& name, const std::string& base) {
  if (name.size() != base.size() + kSuffixLength || name.compare(0, base.size(), base) != 0) return false;
  const std::string suffix = name.substr(base.size());
  if (suffix[0] != '.' || suffix.compare(9, 4, ".tmp") != 0) return false;
  for (std::size_t i = 1; i < 9; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(suffix[i]))) return false;
  return true;
}

// Removes the files earlier writers of `path` left under their temporary names when they were
// killed: a writer holds a lock on its file for as long as it lives, so a file nobody holds is
// one whose writer is gone.
void RemoveLeftovers(const std::string& path) {
  const fs::path target(path);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string base = target.filename().string();
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (!IsTemporaryNameOf(name, base)) continue;
    const int fd = ::open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat opened {}, named {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
        ::lstat(entry.path().c_str(), &named) == 0 && named.st_ino == opened.st_ino && named.st_dev == opened.st_dev)
      ::unlink(entry.path().c_str());
    ::close(fd);
  }
}

// A new file under `temporary`, locked before it gets its name where O_TMPFILE allows it, so that
// no one ever sees it unlocked; -1 when the name exists or the file cannot be made.
int CreateLocked(const std::string& folder, const std::string& temporary) {
  int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd >= 0) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::flock(fd, LOCK_EX) == 0 && ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0)
      return fd;
    ::close(fd);
    if (errno == EEXIST) return -1;
  }
  fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd >= 0) ::flock(fd, LOCK_EX);
  return fd;
}

}  // namespace

TReplacementFile::TReplacementFile(const std::string& path) : Path(path) {
  RemoveLeftovers(path);
  const fs::path target(path);
  const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
  std::random_device random;
  for (int attempt = 0; attempt < 16 && !File; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
    const std::string temporary = path + suffix;
    const int fd = CreateLocked(folder, temporary);
    if (fd < 0) continue;
    File = ::fdopen(fd, "wb");
    if (File) Temporary = temporary;
    else ::close(fd);
  }
  // Short pieces gather in the buffer; longer ones go straight to the file.
  if (File) std::setvbuf(File, nullptr, _IOFBF, size_t{1} << 16);
}

TReplacementFile::~TReplacementFile() {
  if (File) std::fclose(File);
  if (!Temporary.empty()) std::remove(Temporary.c_str());
}

void TReplacementFile::Write(std::string_view bytes) {
  if (File && std::fwrite(bytes.data(), 1, bytes.size(), File) != bytes.size()) Failed = true;
}

bool TReplacementFile::Commit() {
  if (!File) return false;
  const bool flushed = std::fflush(File) == 0;
  // The file is moved into place before it is closed, so that it is locked until it has its name.
  const bool moved = flushed && !Failed && MoveIntoPlace(Temporary, Path);
  const bool closed = std::fclose(File) == 0;
  File = nullptr;
  if (!moved || !closed) return false;
  Temporary.clear();
  return true;
}

}  // namespace platform
