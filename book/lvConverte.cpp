#include "book/lvConverte.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>
#include <vector>

#include "book/auExec.h"
#include "book/lvTrataXml.h"
#include "book/lvmsg.h"
#include "book/lvtrataHTML.h"
#include "book/lvvars.h"
#include "console/console.h"
#include "console/settings.h"
#include "platform/cp1252.h"
#include "speech/speak.h"

namespace book {

namespace fs = std::filesystem;

namespace {

std::string temp_folder;  // made once per run

constexpr std::uint64_t kDefaultLimitMegabytes = 1024;

std::uint32_t Le16(const unsigned char* p) { return p[0] | (p[1] << 8); }
std::uint32_t Le32(const unsigned char* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
         (std::uint32_t(p[3]) << 24);
}
std::uint64_t Le64(const unsigned char* p) { return Le32(p) | (std::uint64_t(Le32(p + 4)) << 32); }

bool ReadAt(std::ifstream& in, std::uint64_t offset, std::vector<unsigned char>& out,
            std::size_t count) {
  out.resize(count);
  in.clear();
  in.seekg(std::streamoff(offset));
  in.read(reinterpret_cast<char*>(out.data()), std::streamsize(count));
  return in.gcount() == std::streamsize(count);
}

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
  for (std::uint64_t i = tail_size - kEndRecord + 1; i-- > 0;) {
    const unsigned char* p = tail.data() + i;
    if (Le32(p) != 0x06054b50) continue;
    dir.Entries = Le16(p + 10);
    dir.Size = Le32(p + 12);
    dir.Offset = Le32(p + 16);
    const bool wide = dir.Entries == 0xFFFF || dir.Size == 0xFFFFFFFF || dir.Offset == 0xFFFFFFFF;
    if (!wide) return true;
    const std::uint64_t end_at = tail_start + i;
    std::vector<unsigned char> locator, record;
    if (end_at < 20 || !ReadAt(in, end_at - 20, locator, 20) || Le32(locator.data()) != 0x07064b50)
      return false;
    if (!ReadAt(in, Le64(locator.data() + 8), record, 56) || Le32(record.data()) != 0x06064b50)
      return false;
    dir.Entries = Le64(record.data() + 32);
    dir.Size = Le64(record.data() + 40);
    dir.Offset = Le64(record.data() + 48);
    return true;
  }
  return false;
}

// The uncompressed size of an entry, taken from its zip64 extra field when the plain one is full.
std::uint64_t UncompressedSize(std::uint32_t plain, const unsigned char* extra, std::size_t length) {
  if (plain != 0xFFFFFFFF) return plain;
  for (std::size_t at = 0; at + 4 <= length;) {
    const std::uint32_t id = Le16(extra + at), size = Le16(extra + at + 2);
    if (id == 0x0001 && size >= 8 && at + 4 + 8 <= length) return Le64(extra + at + 4);
    at += 4 + size;
  }
  return plain;
}

bool IsSymbolicLink(std::uint32_t made_by, std::uint32_t external_attributes) {
  constexpr std::uint32_t kUnixHost = 3, kTypeMask = 0170000, kLink = 0120000;
  return (made_by >> 8) == kUnixHost && ((external_attributes >> 16) & kTypeMask) == kLink;
}

// Reports a refusal of the archive: the reason, then the general extraction failure.
bool Refuse(const char* reason_key) {
  SpeakMessage(reason_key, 1);
  SpeakMessage("LVERRORZ", 2);
  return false;
}

std::string RandomSuffix() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device device;
  std::uniform_int_distribution<int> pick(0, int(sizeof kLetters) - 2);
  std::string suffix;
  for (int i = 0; i < 10; ++i) suffix += kLetters[pick(device)];
  return suffix;
}

// A folder of this user's own that no one else may enter; never a symbolic link.
bool IsPrivateFolder(const fs::path& folder) {
  struct stat info {};
  return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
         info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// Makes a new folder readable by its owner only; false (errno set) when the name exists.
bool MakePrivateFolder(const fs::path& folder) {
  if (::mkdir(folder.c_str(), 0700) != 0) return false;
  std::error_code error;
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
  return !error;
}

// A name for the copy and the work folder: the book's name without the double quote, which
// would break the quoting of the unzip arguments.
std::string InternalName() {
  std::string name = BookName;
  for (char& c : name)
    if (c == '"') c = '_';
  return name;
}

}  // namespace

bool EntryNameIsSafe(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

TArchiveSummary SummarizeArchive(const std::string& archive_path) {
  TArchiveSummary summary;
  std::error_code error;
  const std::uint64_t file_size = fs::file_size(archive_path, error);
  std::ifstream in(archive_path, std::ios::binary);
  TCentralDirectory dir;
  if (error || !in || !FindCentralDirectory(in, file_size, dir)) return summary;
  if (dir.Offset > file_size || dir.Size > file_size - dir.Offset) return summary;
  std::vector<unsigned char> bytes;
  if (!ReadAt(in, dir.Offset, bytes, dir.Size)) return summary;
  constexpr std::size_t kHeader = 46;
  std::size_t at = 0;
  for (std::uint64_t n = 0; n < dir.Entries; ++n) {
    if (at + kHeader > bytes.size() || Le32(bytes.data() + at) != 0x02014b50) return summary;
    const unsigned char* p = bytes.data() + at;
    const std::size_t name_length = Le16(p + 28), extra_length = Le16(p + 30),
                      comment_length = Le16(p + 32);
    if (at + kHeader + name_length + extra_length + comment_length > bytes.size()) return summary;
    const std::string name(reinterpret_cast<const char*>(p + kHeader), name_length);
    if (!EntryNameIsSafe(name) || IsSymbolicLink(Le16(p + 4), Le32(p + 38))) summary.Unsafe = true;
    summary.ExpandedSize += UncompressedSize(Le32(p + 24), p + kHeader + name_length, extra_length);
    ++summary.Entries;
    at += kHeader + name_length + extra_length + comment_length;
  }
  summary.IsZip = true;
  return summary;
}

std::uint64_t ExtractionLimitBytes() {
  const std::string text = console::ReadSuiteSettingDefault(
      "LIVRAUD", "LIMITEEXTRACAO", std::to_string(kDefaultLimitMegabytes));
  std::uint64_t megabytes = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), megabytes);
  if (error != std::errc() || end != text.data() + text.size() || megabytes == 0)
    megabytes = kDefaultLimitMegabytes;
  return megabytes * 1024 * 1024;
}

std::string TempFolder() {
  if (!temp_folder.empty() && IsPrivateFolder(fs::path(temp_folder).parent_path()))
    return temp_folder;
  std::error_code error;
  const char* base_env = std::getenv("TMPDIR");
  const fs::path base = fs::absolute(base_env && *base_env ? base_env : "/tmp", error);
  if (error) return {};
  const fs::path own = base / ("livraud-" + std::to_string(::geteuid()));
  if (MakePrivateFolder(own) || IsPrivateFolder(own)) {
    temp_folder = own.string() + "/";
    return temp_folder;
  }
  // The user's name is taken by something that is not a private folder of this user: a fresh
  // name then, one nobody could have prepared.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path folder = base / ("livraud-" + RandomSuffix());
    if (MakePrivateFolder(folder)) {
      temp_folder = folder.string() + "/";
      return temp_folder;
    }
    if (errno != EEXIST) return {};
  }
  return {};
}

bool RunUnzip(const std::string& quoted_archive_path) {
  const std::string folder = console::ReadSuiteSetting("AUDIRA", "PGMAUDIRA");
  const std::string program = folder.empty() ? "unzip" : folder + "/unzip";
  const std::string command = "\"" + program + "\" -o";
  WorkFolder = TempFolder() + InternalName();
  std::error_code error;
  fs::create_directories(WorkFolder, error);
  speech::PlayClick();
  if (RunProgram(command, WorkFolder, quoted_archive_path, SW_SHOWMINIMIZED) <= 32) {
    SpeakMessage("LVERRODC", 1);
    return false;
  }
  WaitWhileForeground();
  WaitForReturn();
  // Exit status 1 is a warning only: every entry was still extracted.
  const int status = LastProgramExitStatus();
  return status == 0 || status == 1;
}

bool ExtractBook(const std::string& book_path) {
  if (UpperCase(BookExtension) != ".EPUB") {
    SpeakMessage("LVERRORE", 2);
    return false;
  }
  const std::string temp = TempFolder();
  if (temp.empty()) SpeakMessage("LVERRTMP", 1);
  const std::string copy = temp + InternalName() + ".zip";
  std::error_code error;
  if (temp.empty() ||
      !fs::copy_file(book_path, copy, fs::copy_options::overwrite_existing, error)) {
    SpeakMessage("LVERRORC", 2);
    return false;
  }
  const TArchiveSummary summary = SummarizeArchive(copy);
  if (!summary.IsZip) return Refuse("LVERRNZP");
  if (summary.Unsafe) return Refuse("LVERRHOS");
  if (summary.ExpandedSize > ExtractionLimitBytes()) return Refuse("LVERRGRD");
  const fs::space_info space = fs::space(temp, error);
  if (!error && summary.ExpandedSize > space.available) return Refuse("LVERRESP");
  if (!RunUnzip("\"" + copy + "\"")) {
    SpeakMessage("LVERRORZ", 2);
    return false;
  }
  fs::remove(copy, error);
  return true;
}

bool ConvertBook(const std::string& book_path) {
  SpeakMessage("LVPROCES", 2);
  if (!ExtractBook(book_path)) return false;
  bool complete = ReadContainer() == TContainerResult::Read;
  if (!complete) SpeakMessage("LVERRCNT", 2);
  ReadPackage();
  if (ExtractImages) {
    SpeakMessage("LVEXTIMG", 2);
    const std::string image_folder = ImageFolder();
    std::error_code error;
    fs::create_directories(image_folder, error);
    CopyImages(image_folder);
  }
  FindTocHref();
  ReadNcx();
  const TBookTextReport report = WriteBookText();
  for (const std::string& href : report.UnreadDocuments) {
    SpeakMessage("LVERRCAP", 0);
    speech::WriteLineSpoken(href);
    complete = false;
  }
  if (!report.Written) {
    SpeakMessage("LVERRGRV", 2);
    return false;
  }
  SpeakMessage("LVLOCALS", 1);
  speech::WriteLineSpoken(platform::Utf8ToCp1252(OutputFile));
  console::ConsoleWrite("\r\n");
  SpeakMessage("LVFPROCE", 2);
  return complete;
}

}  // namespace book
