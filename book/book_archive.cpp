#include "book/book_archive.h"

#include <zip.h>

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

TBookArchive::TBookArchive(zip* archive, std::uint64_t limit) : Archive(archive), Limit(limit) {}

TBookArchive::~TBookArchive() { zip_discard(Archive); }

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
  const std::uint64_t size = SizeOf(entry);
  if (size > Limit - Inflated) return Failed(TArchiveFault::TooLarge);
  zip_file_t* file = zip_fopen_index(Archive, entry, 0);
  if (!file) return Failed(TArchiveFault::Damaged);
  // One byte more than the entry says it holds shows an entry longer than it says.
  bytes.resize(static_cast<std::size_t>(size) + 1);
  std::size_t got = 0;
  bool damaged = false;
  for (;;) {
    const zip_int64_t n = zip_fread(file, bytes.data() + got, bytes.size() - got);
    if (n < 0) damaged = true;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
    Inflated += static_cast<std::uint64_t>(n);
    if (Inflated > Limit) {
      zip_fclose(file);
      bytes.clear();
      return Failed(TArchiveFault::TooLarge);
    }
    if (got == bytes.size()) {
      damaged = true;
      break;
    }
  }
  // Closing checks the CRC of what was read.
  if (zip_fclose(file) != 0 || got != size) damaged = true;
  if (damaged) {
    bytes.clear();
    return Failed(TArchiveFault::Damaged);
  }
  bytes.resize(got);
  return true;
}

}  // namespace book
