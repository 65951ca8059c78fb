/*
 * Judges a zip archive from its central directory alone, without unpacking an entry.
 * SummarizeArchive has FindCentralDirectory locate the directory from the end of the file, loads
 * it whole into memory, then walks its headers in order, testing names and file modes and adding
 * up sizes. An early return hands back whatever was gathered so far with IsZip still false, so the
 * other fields describe the whole archive only when IsZip is true.
 */
#include "book/zip_directory.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>
#include <vector>

#include "platform/little_endian.h"
#include "platform/paths.h"

namespace book {

namespace fs = std::filesystem;

namespace {

// False on a short read; `out` has `count` bytes even then, so callers must check the result
// before using them.
bool ReadAt(std::ifstream& in, std::uint64_t offset, std::vector<unsigned char>& out,
            std::size_t count) {
  out.resize(count);
  // A read past the end leaves the stream failed, and a failed stream would refuse the next seek.
  in.clear();
  in.seekg(std::streamoff(offset));
  in.read(reinterpret_cast<char*>(out.data()), std::streamsize(count));
  return in.gcount() == std::streamsize(count);
}

// The numbers as the archive states them; SummarizeArchive checks the range against the file size
// before reading it.
struct TCentralDirectory {
  std::uint64_t Entries = 0, Size = 0, Offset = 0;
};

// Finds the end-of-central-directory record (and its zip64 form when the plain one is full).
bool FindCentralDirectory(std::ifstream& in, std::uint64_t file_size, TCentralDirectory& dir) {
  constexpr std::uint64_t kEndRecord = 22, kLongestComment = 65535;
  if (file_size < kEndRecord) return false;
  const std::uint64_t tail_size = std::min(file_size, kEndRecord + kLongestComment);
  const std::uint64_t tail_start = file_size - tail_size;
  std::vector<unsigned char> tail;
  if (!ReadAt(in, tail_start, tail, tail_size)) return false;
  // Searches backwards, because a comment of up to 65535 bytes may follow the record. With a
  // 22-byte file the loop tests just i = 0.
  for (std::uint64_t i = tail_size - kEndRecord + 1; i-- > 0;) {
    const unsigned char* p = tail.data() + i;
    if (platform::ReadLe32(p) != 0x06054b50) continue;
    dir.Entries = platform::ReadLe16(p + 10);
    dir.Size = platform::ReadLe32(p + 12);
    dir.Offset = platform::ReadLe32(p + 16);
    const bool wide = dir.Entries == 0xFFFF || dir.Size == 0xFFFFFFFF || dir.Offset == 0xFFFFFFFF;
    if (!wide) return true;
    const std::uint64_t end_at = tail_start + i;
    std::vector<unsigned char> locator, record;
    // The zip64 locator occupies the 20 bytes right before the end record, and its offset 8 holds
    // the position of the zip64 record. Testing end_at first keeps the unsigned subtraction from
    // wrapping.
    if (end_at < 20 || !ReadAt(in, end_at - 20, locator, 20) || platform::ReadLe32(locator.data()) != 0x07064b50)
      return false;
    if (!ReadAt(in, platform::ReadLe64(locator.data() + 8), record, 56) || platform::ReadLe32(record.data()) != 0x06064b50)
      return false;
    dir.Entries = platform::ReadLe64(record.data() + 32);
    dir.Size = platform::ReadLe64(record.data() + 40);
    dir.Offset = platform::ReadLe64(record.data() + 48);
    return true;
  }
  return false;
}

// The uncompressed size of an entry, taken from its zip64 extra field when the plain one is full.
std::uint64_t UncompressedSize(std::uint32_t plain, const unsigned char* extra, std::size_t length) {
  if (plain != 0xFFFFFFFF) return plain;
  for (std::size_t at = 0; at + 4 <= length;) {
    const std::uint32_t id = platform::ReadLe16(extra + at), size = platform::ReadLe16(extra + at + 2);
    if (id == 0x0001 && size >= 8 && at + 4 + 8 <= length) return platform::ReadLe64(extra + at + 4);
    // Steps over the 4-byte field header and its data: a field of size 5 at 0 puts the next one at
    // 9.
    at += 4 + size;
  }
  return plain;
}

// The high byte of made_by names the host system; for Unix, the upper 16 bits of the attributes
// are the file mode. Attributes 0xA1FF0000 give mode 0120777, whose type bits 0120000 mean a link.
bool IsSymbolicLink(std::uint32_t made_by, std::uint32_t external_attributes) {
  constexpr std::uint32_t kUnixHost = 3, kTypeMask = 0170000, kLink = 0120000;
  return (made_by >> 8) == kUnixHost && ((external_attributes >> 16) & kTypeMask) == kLink;
}

}  // namespace

bool EntryNameIsSafe(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  return !platform::HasParentStep(name);
}

TArchiveSummary SummarizeArchive(const std::string& archive_path) {
  TArchiveSummary summary;
  std::error_code error;
  const std::uint64_t file_size = fs::file_size(archive_path, error);
  std::ifstream in(archive_path, std::ios::binary);
  TCentralDirectory dir;
  if (error || !in || !FindCentralDirectory(in, file_size, dir)) return summary;
  // Subtracting instead of adding Offset and Size avoids overflow, and the check limits the buffer
  // below to the file's size.
  if (dir.Offset > file_size || dir.Size > file_size - dir.Offset) return summary;
  std::vector<unsigned char> bytes;
  if (!ReadAt(in, dir.Offset, bytes, dir.Size)) return summary;
  constexpr std::size_t kHeader = 46;
  std::size_t at = 0;
  for (std::uint64_t n = 0; n < dir.Entries; ++n) {
    // Each pass consumes at least 46 bytes, so an exaggerated entry count ends here once the
    // directory runs out.
    if (at + kHeader > bytes.size() || platform::ReadLe32(bytes.data() + at) != 0x02014b50) return summary;
    const unsigned char* p = bytes.data() + at;
    const std::size_t name_length = platform::ReadLe16(p + 28), extra_length = platform::ReadLe16(p + 30),
                      comment_length = platform::ReadLe16(p + 32);
    if (at + kHeader + name_length + extra_length + comment_length > bytes.size()) return summary;
    const std::string name(reinterpret_cast<const char*>(p + kHeader), name_length);
    if (!EntryNameIsSafe(name) || IsSymbolicLink(platform::ReadLe16(p + 4), platform::ReadLe32(p + 38))) summary.Unsafe = true;
    // The sum saturates: a total that cannot be represented is over any limit.
    const std::uint64_t size = UncompressedSize(platform::ReadLe32(p + 24), p + kHeader + name_length, extra_length);
    summary.ExpandedSize = size > std::numeric_limits<std::uint64_t>::max() - summary.ExpandedSize ? std::numeric_limits<std::uint64_t>::max() : summary.ExpandedSize + size;
    ++summary.Entries;
    at += kHeader + name_length + extra_length + comment_length;
  }
  // Reached with zero entries too, so an empty archive counts as a zip.
  summary.IsZip = true;
  return summary;
}

}  // namespace book
