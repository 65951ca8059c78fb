#pragma once
// A book's zip archive, read in the program: its directory is checked whole when it is opened,
// and each file the conversion needs is inflated from it into memory when it is asked for.
// Nothing of it is written to disk.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "book/book_names.h"

struct zip;
struct libdeflate_decompressor;

namespace book {

enum class TArchiveFault {
  None,
  NotRegular,  // the book is a FIFO, a folder, a device
  Unreadable,  // it cannot be opened
  NotZip,      // no zip directory can be read from it
  Hostile,     // an entry would land outside the folder, or is not a regular file or a folder
  Encrypted,   // an entry is encrypted
  TooLarge,    // the entries expand beyond the limit, by their sizes or by the bytes inflated
  Damaged,     // an entry's data is damaged (a wrong CRC, cut short, longer than it says)
};

// Whether an entry name would stay inside the folder it is extracted into: not absolute, no
// drive letter, no ".." step between slashes or backslashes.
bool EntryNameIsSafe(const std::string& name);

// Whether the entry is a regular file or a folder by its external attributes, whatever system
// made it: a link, a device, a FIFO or a socket is neither.
bool EntryIsFileOrFolder(std::uint8_t host, std::uint32_t attributes);

class TBookArchive {
 public:
  // Opens the book at `path` and checks every entry of its directory against `limit` (bytes);
  // nothing when it is refused, with `fault` telling why.
  static std::unique_ptr<TBookArchive> Open(const std::string& path, std::uint64_t limit,
                                            TArchiveFault& fault);
  TBookArchive(const TBookArchive&) = delete;
  TBookArchive& operator=(const TBookArchive&) = delete;
  ~TBookArchive();

  const TBookNames& Names() const { return Files; }
  std::size_t Entries() const { return EntryCount; }
  // The size the entry says it expands to.
  std::uint64_t SizeOf(std::size_t entry) const;

  // The entry's bytes, inflated and checked; false, with Fault set, when they are damaged or the
  // bytes inflated from the archive pass the limit (an entry read again counts once). Only one
  // thread reads at a time.
  bool Read(std::size_t entry, std::string& bytes);
  TArchiveFault Fault() const { return FirstFault; }

 private:
  TBookArchive(zip* archive, std::uint64_t limit);
  bool Failed(TArchiveFault fault);
  // An entry's data through libzip, which checks its CRC when it reaches the end.
  bool ReadThroughLibzip(std::size_t entry, std::uint64_t size, std::string& bytes);
  // A deflated entry's data inflated whole by libdeflate, its CRC checked here.
  bool Inflate(std::size_t entry, std::uint64_t packed_size, std::uint64_t size, std::uint32_t crc,
               std::string& bytes);

  zip* Archive;
  libdeflate_decompressor* Decompressor;
  std::string Packed;  // a deflated entry's data, its storage kept for the next
  TBookNames Files;
  std::size_t EntryCount = 0;
  std::uint64_t Limit;
  std::uint64_t Inflated = 0;   // each entry's bytes counted once, however often it is read
  std::vector<bool> Counted;    // by entry
  TArchiveFault FirstFault = TArchiveFault::None;
};

}  // namespace book
