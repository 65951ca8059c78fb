#pragma once
// A file mapped read-only into memory. Its pages are read from the page cache only when touched,
// so opening a large data file costs no copy and no zero-filled buffer.
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class TMappedFile {
 public:
  TMappedFile() = default;
  TMappedFile(const TMappedFile&) = delete;
  TMappedFile& operator=(const TMappedFile&) = delete;
  ~TMappedFile();

  // Maps the whole file; false (and nothing mapped) when it cannot be opened or mapped.
  bool Open(const std::string& path);
  void Close();

  const std::uint8_t* Data() const { return bytes_; }
  std::size_t Size() const { return size_; }
  bool IsOpen() const { return opened_; }

 private:
  const std::uint8_t* bytes_ = nullptr;
  std::size_t size_ = 0;
  bool opened_ = false;  // an empty file is open with nothing mapped
};

}  // namespace platform
