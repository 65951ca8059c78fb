#pragma once
// Reading files: one opened for reading only and read from its start in pieces, or the whole
// content of a file at once.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A file opened for reading only; closed with the object.
class TReadOnlyFile {
 public:
  explicit TReadOnlyFile(const std::string& path);
  TReadOnlyFile(const TReadOnlyFile&) = delete;
  TReadOnlyFile& operator=(const TReadOnlyFile&) = delete;
  ~TReadOnlyFile();

  bool IsOpen() const { return Fd >= 0; }
  // The file's size now, a hint only while others may still write it; nothing when unknown.
  std::optional<std::size_t> Size() const;
  // The file's status now; nothing when it cannot be had.
  std::optional<struct stat> Status() const;
  // Reads on from where the last read ended until `size` bytes or the end of the file: the count
  // read (less than `size` only at the end), or -1 on an error.
  std::ptrdiff_t Read(char* buffer, std::size_t size);

 private:
  const int Fd;
};

// The whole content of the file at `path`, read to its end, in place of what `bytes` held; false
// (and nothing in `bytes`) when the file cannot be opened or read. `status_at_end`, when given, receives the file's status
// as it was once its end was reached (left empty when that cannot be had), for telling later
// whether the file has changed since.
bool ReadWholeFile(const std::string& path, std::string& bytes,
                   std::optional<struct stat>* status_at_end = nullptr);
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes);
bool ReadWholeFile(const std::string& path, std::vector<char>& bytes);

}  // namespace platform
