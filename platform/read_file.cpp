/*
 * Reads whole files into a string or vector. The ReadWholeFile overloads share ReadInto, which
 * sizes the buffer from the file's status, fills it through TReadOnlyFile and trims it to what
 * arrived; the descriptor closes with that object on every return.
 */
#include "platform/read_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform {

namespace {

// The first guess of room is the file's size, so that a file that does not grow meanwhile is
// read without copying.
template <class TBytes>
bool ReadInto(const std::string& path, TBytes& bytes, std::optional<struct stat>* status_at_end) {
  constexpr std::size_t kLeastRoom = 4096;
  bytes.clear();
  TReadOnlyFile file(path);
  if (!file.IsOpen()) return false;
  // The byte beyond the size makes the first read come back short, which ends the loop without
  // growing the buffer. The least room serves files that report size 0 yet hold data, as in /proc:
  // with 10000 bytes the buffer goes from 4096 to 8192 to 16384.
  bytes.resize(std::max(file.Size().value_or(0) + 1, kLeastRoom));
  std::size_t used = 0;
  for (;;) {
    if (used == bytes.size()) bytes.resize(bytes.size() * 2);
    const std::size_t wanted = bytes.size() - used;
    const std::ptrdiff_t got = file.Read(reinterpret_cast<char*>(bytes.data()) + used, wanted);
    if (got < 0) {
      bytes.clear();
      return false;
    }
    used += static_cast<std::size_t>(got);
    if (static_cast<std::size_t>(got) < wanted) break;
  }
  bytes.resize(used);
  // Taken from the open descriptor after the last read, so it describes the file that was read
  // even if the path names another by now.
  if (status_at_end) *status_at_end = file.Status();
  return true;
}

}  // namespace

TReadOnlyFile::TReadOnlyFile(const std::string& path) : Fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}

TReadOnlyFile::~TReadOnlyFile() {
  if (Fd >= 0) ::close(Fd);
}

std::optional<struct stat> TReadOnlyFile::Status() const {
  struct stat info {};
  if (Fd < 0 || ::fstat(Fd, &info) != 0) return std::nullopt;
  return info;
}

std::optional<std::size_t> TReadOnlyFile::Size() const {
  const std::optional<struct stat> status = Status();
  if (!status) return std::nullopt;
  return static_cast<std::size_t>(status->st_size);
}

// Returns less than size only at the end of the file, which ReadInto relies on to stop; an error
// gives -1 even after some bytes have arrived.
std::ptrdiff_t TReadOnlyFile::Read(char* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(Fd, buffer + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return static_cast<std::ptrdiff_t>(done);
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::optional<struct stat>* status_at_end) {
  return ReadInto(path, bytes, status_at_end);
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
  return ReadInto(path, bytes, nullptr);
}

bool ReadWholeFile(const std::string& path, std::vector<char>& bytes) { return ReadInto(path, bytes, nullptr); }

}  // namespace platform
