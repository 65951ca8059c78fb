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

  const std::uint8_t* data() const { return Bytes; }
  std::size_t size() const { return Size; }
  bool is_open() const { return Opened; }

 private:
  const std::uint8_t* Bytes = nullptr;
  std::size_t Size = 0;
  bool Opened = false;  // an empty file is open with nothing mapped
};

}  // namespace platform
