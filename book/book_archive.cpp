#include "book/book_archive.h"

#include <libdeflate.h>
#include <zip.h>

#include <algorithm>
#include <limits>

#include "platform/paths.h"
#include "platform/regular_file.h"

namespace book {

namespace {

constexpr std::uint32_t kTypeMask = 0170000, kRegular = 0100000, kFolder = 0040000;
constexpr std::uint32_t kReparsePoint = 0x400;  // Windows' attribute of a link

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

bool EntryNameIsSafe(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  if (name.size() >= 2 && IsLetter(name[0]) && name[1] == ':') return false;
  return !platform::HasParentStep(name);
}

bool EntryIsFileOrFolder(std::uint8_t host, std::uint32_t attributes) {
  // Every system that keeps a mode keeps it in the upper half the way Unix does; the lower half
  // holds the attributes of the systems from DOS on.
  const std::uint32_t type = (attributes >> 16) & kTypeMask;
  if (type != 0 && type != kRegular && type != kFolder) return false;
  const bool windows = host == ZIP_OPSYS_DOS || host == ZIP_OPSYS_WINDOWS_NTFS || host == ZIP_OPSYS_VFAT ||
                       host == ZIP_OPSYS_OS_2;
  return !(windows && (attributes & kReparsePoint));
}

TBookArchive::TBookArchive(zip* archive, std::uint64_t limit)
    : Archive(archive), Decompressor(libdeflate_alloc_decompressor()), Limit(limit) {}

TBookArchive::~TBookArchive() {
  if (Decompressor) libdeflate_free_decompressor(Decompressor);
  zip_discard(Archive);
}

std::unique_ptr<TBookArchive> TBookArchive::Open(const std::string& path, std::uint64_t limit,
                                                 TArchiveFault& fault) {
  const platform::TRegularFile file = platform::OpenRegularFile(path);
  if (file.Descriptor < 0) {
    fault = file.NotRegular ? TArchiveFault::NotRegular : TArchiveFault::Unreadable;
    return nullptr;
  }
  int error = 0;
  zip* opened = zip_fdopen(file.Descriptor, 0, &error);
  if (!opened) {
    platform::CloseDescriptor(file.Descriptor);
    fault = error == ZIP_ER_READ || error == ZIP_ER_MEMORY ? TArchiveFault::Unreadable : TArchiveFault::NotZip;
    return nullptr;
  }
  std::unique_ptr<TBookArchive> archive(new TBookArchive(opened, limit));
  fault = TArchiveFault::None;
  const zip_int64_t count = zip_get_num_entries(opened, 0);
  archive->EntryCount = static_cast<std::size_t>(count < 0 ? 0 : count);
  archive->Counted.assign(archive->EntryCount, false);
  std::uint64_t expanded = 0;
  for (zip_int64_t entry = 0; entry < count; ++entry) {
    zip_stat_t stat;
    zip_uint8_t host = 0;
    zip_uint32_t attributes = 0;
    if (zip_stat_index(opened, entry, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) ||
        zip_file_get_external_attributes(opened, entry, 0, &host, &attributes) != 0) {
      fault = TArchiveFault::NotZip;
      return nullptr;
    }
    const std::string name = stat.name;
    if (!EntryNameIsSafe(name) || !EntryIsFileOrFolder(host, attributes)) fault = TArchiveFault::Hostile;
    else if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE &&
             fault == TArchiveFault::None)
      fault = TArchiveFault::Encrypted;
    // The sum saturates: a total that cannot be represented is over any limit.
    const std::uint64_t size = stat.size;
    expanded = size > std::numeric_limits<std::uint64_t>::max() - expanded ? std::numeric_limits<std::uint64_t>::max()
                                                                           : expanded + size;
    archive->Files.Add(name, static_cast<std::size_t>(entry));
  }
  if (fault == TArchiveFault::None && expanded > limit) fault = TArchiveFault::TooLarge;
  if (fault != TArchiveFault::None) return nullptr;
  return archive;
}

std::uint64_t TBookArchive::SizeOf(std::size_t entry) const {
  zip_stat_t stat;
  if (zip_stat_index(Archive, entry, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) return 0;
  return stat.size;
}

bool TBookArchive::Failed(TArchiveFault fault) {
  if (FirstFault == TArchiveFault::None) FirstFault = fault;
  return false;
}

bool TBookArchive::Read(std::size_t entry, std::string& bytes) {
  bytes.clear();
  if (FirstFault != TArchiveFault::None) return false;
  zip_stat_t stat;
  if (zip_stat_index(Archive, entry, 0, &stat) != 0) return Failed(TArchiveFault::Damaged);
  const std::uint64_t size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
  const bool counted = entry < Counted.size() && Counted[entry];
  if (!counted && size > Limit - Inflated) return Failed(TArchiveFault::TooLarge);
  const bool deflated = (stat.valid & ZIP_STAT_COMP_METHOD) && stat.comp_method == ZIP_CM_DEFLATE &&
                        (stat.valid & ZIP_STAT_COMP_SIZE) && (stat.valid & ZIP_STAT_CRC) && Decompressor;
  const bool read = deflated ? Inflate(entry, stat.comp_size, size, stat.crc, bytes) : ReadThroughLibzip(entry, size, bytes);
  if (!read) {
    bytes.clear();
    return false;
  }
  if (!counted && entry < Counted.size()) {
    Inflated += bytes.size();
    Counted[entry] = true;
  }
  return true;
}

namespace {

constexpr std::size_t kFirstPiece = std::size_t{1} << 20;
// Deflate writes at most 258 bytes for every two bits it reads.
constexpr std::uint64_t kLargestDeflateRatio = 1032;

// Reads up to `wanted` bytes of the open entry into `bytes`, whose room grows as they come, so
// that a size field that lies takes no more memory than the data there is; false on a read error.
bool ReadUpTo(zip_file_t* file, std::uint64_t wanted, std::string& bytes) {
  bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(wanted, kFirstPiece)));
  std::size_t got = 0;
  for (;;) {
    if (got == bytes.size()) {
      if (got == wanted) break;
      bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(wanted, std::uint64_t{got} * 2)));
    }
    const zip_int64_t n = zip_fread(file, bytes.data() + got, bytes.size() - got);
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return true;
}

}  // namespace

bool TBookArchive::ReadThroughLibzip(std::size_t entry, std::uint64_t size, std::string& bytes) {
  zip_file_t* file = zip_fopen_index(Archive, entry, 0);
  if (!file) return Failed(TArchiveFault::Damaged);
  // One byte more than the entry says it holds shows an entry longer than it says; closing checks
  // the CRC of what was read.
  const bool read = ReadUpTo(file, size + 1, bytes);
  if (zip_fclose(file) != 0 || !read || bytes.size() != size) return Failed(TArchiveFault::Damaged);
  return true;
}

bool TBookArchive::Inflate(std::size_t entry, std::uint64_t packed_size, std::uint64_t size, std::uint32_t crc,
                           std::string& bytes) {
  if (size / kLargestDeflateRatio > packed_size) return Failed(TArchiveFault::Damaged);
  zip_file_t* file = zip_fopen_index(Archive, entry, ZIP_FL_COMPRESSED);
  if (!file) return Failed(TArchiveFault::Damaged);
  const bool read = ReadUpTo(file, packed_size, Packed);
  zip_fclose(file);
  if (!read || Packed.size() != packed_size) return Failed(TArchiveFault::Damaged);
  // The output has the room the entry says it needs and no more: data that inflates to more, or
  // to less, is damaged.
  bytes.resize(static_cast<std::size_t>(size));
  std::size_t inflated = 0;
  const libdeflate_result result = libdeflate_deflate_decompress(Decompressor, Packed.data(), Packed.size(),
                                                                 bytes.data(), bytes.size(), &inflated);
  if (result != LIBDEFLATE_SUCCESS || inflated != size || libdeflate_crc32(0, bytes.data(), bytes.size()) != crc)
    return Failed(TArchiveFault::Damaged);
  return true;
}

}  // namespace book
