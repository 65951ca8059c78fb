#include "platform/ini.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/cp1252.h"
#include "platform/read_file.h"
#include "platform/strings.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

// One line of the file: its text runs from begin to end, its line end (if any) up to next.
struct TIniLine {
  std::size_t begin, end, next;
};

enum class TLineKind { Blank, Section, Entry, Comment };

struct TIniEntry {
  TLineKind kind = TLineKind::Blank;
  std::string_view name;   // section or key name, trimmed
  std::string_view value;  // entry value, trimmed
};

// What is stripped around names and values and from the end of a default value; a line end
// never reaches a name or value, but one at the end of a default value stays.
constexpr std::string_view kBlanks = " \t\r\v\f";

// Names compare without regard to the case of Windows-1252 letters.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerChar1252(a[i]) != LowerChar1252(b[i])) return false;
  return true;
}

std::vector<TIniLine> SplitLines(std::string_view text) {
  std::vector<TIniLine> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t newline = text.find('\n', begin);
    std::size_t next = newline == std::string_view::npos ? text.size() : newline + 1;
    std::size_t end = newline == std::string_view::npos ? text.size() : newline;
    if (end > begin && text[end - 1] == '\r') --end;
    lines.push_back({begin, end, next});
    begin = next;
  }
  return lines;
}

TIniEntry Classify(std::string_view line) {
  std::string_view text = Trim(line, kBlanks);
  if (text.empty()) return {};
  if (text.front() == ';') return {TLineKind::Comment, {}, {}};
  if (text.front() == '[') {
    std::size_t close = text.rfind(']');
    if (close != std::string_view::npos)
      return {TLineKind::Section, Trim(text.substr(1, close - 1), kBlanks), {}};
  }
  std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return {TLineKind::Entry, text, {}};
  return {TLineKind::Entry, Trim(text.substr(0, equals), kBlanks),
          Trim(text.substr(equals + 1), kBlanks)};
}

// Where a section's lines are: its header and the index after its last line.
struct TSectionSpan {
  std::size_t header, end;
};

std::optional<TSectionSpan> FindSection(std::string_view text, const std::vector<TIniLine>& lines,
                                        std::string_view section) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    TIniEntry entry = Classify(text.substr(lines[i].begin, lines[i].end - lines[i].begin));
    if (entry.kind != TLineKind::Section || !SameName(entry.name, section)) continue;
    std::size_t end = i + 1;
    while (end < lines.size() &&
           Classify(text.substr(lines[end].begin, lines[end].end - lines[end].begin)).kind !=
               TLineKind::Section)
      ++end;
    return TSectionSpan{i, end};
  }
  return std::nullopt;
}

std::optional<std::size_t> FindKey(std::string_view text, const std::vector<TIniLine>& lines,
                                   TSectionSpan span, std::string_view key) {
  for (std::size_t i = span.header + 1; i < span.end; ++i) {
    TIniEntry entry = Classify(text.substr(lines[i].begin, lines[i].end - lines[i].begin));
    if (entry.kind == TLineKind::Entry && SameName(entry.name, key)) return i;
  }
  return std::nullopt;
}

// What tells one state of a file from another: a file replaced by rename has a new inode, one
// rewritten in place a new size or change time.
struct TFileVersion {
  dev_t device;
  ino_t inode;
  off_t size;
  timespec modified, changed;

  explicit TFileVersion(const struct stat& info)
      : device(info.st_dev),
        inode(info.st_ino),
        size(info.st_size),
        modified(info.st_mtim),
        changed(info.st_ctim) {}
  // Whether the file's last change is older than its file system's timestamp tick (a few ms, or
  // whole seconds where times have no fraction). Any later change, in place or not, then gives
  // it a different change time, which a stat shows even when the size stays.
  bool IsSettled() const {
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const bool whole_seconds = changed.tv_nsec == 0 && modified.tv_nsec == 0;
    const double margin = whole_seconds ? 3.0 : 0.1;
    auto age = [&now](const timespec& t) {
      return double(now.tv_sec - t.tv_sec) + double(now.tv_nsec - t.tv_nsec) / 1e9;
    };
    return age(changed) > margin && age(modified) > margin;
  }
  bool operator==(const TFileVersion& other) const {
    auto same = [](const timespec& a, const timespec& b) {
      return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    };
    return device == other.device && inode == other.inode && size == other.size &&
           same(modified, other.modified) && same(changed, other.changed);
  }
};

std::optional<std::string> ReadFromDisk(const std::string& path, std::optional<TFileVersion>& version) {
  std::string content;
  std::optional<struct stat> status;
  if (!ReadWholeFile(path, content, &status)) return std::nullopt;
  if (status) version.emplace(*status);
  return content;
}

// The file's bytes. Settings are read many times while they seldom change, so the bytes of a
// settled file are kept with the state they were read from, and read again only when a stat
// shows the file changed (by this program or any other).
std::optional<std::string> ReadCached(const std::string& path) {
  struct TCached {
    TFileVersion version;
    std::string content;
  };
  static std::mutex mutex;
  static std::unordered_map<std::string, TCached> cache;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  std::lock_guard lock(mutex);
  if (auto found = cache.find(path); found != cache.end() && found->second.version == TFileVersion(info))
    return found->second.content;
  std::optional<TFileVersion> version;
  std::optional<std::string> content = ReadFromDisk(path, version);
  if (content && version && version->IsSettled())
    cache.insert_or_assign(path, TCached{*version, *content});
  return content;
}

std::string_view StripQuotes(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

std::string Cut(std::string_view value, std::size_t buffer_size) {
  if (buffer_size == 0) return {};
  return std::string(value.substr(0, buffer_size - 1));
}

// The line end the file already uses; a new file gets CR LF like the suite's other programs.
std::string_view LineEndOf(std::string_view text) {
  std::size_t newline = text.find('\n');
  if (newline != std::string_view::npos && (newline == 0 || text[newline - 1] != '\r')) return "\n";
  return "\r\n";
}

std::string Edited(std::string_view text, std::string_view section, std::string_view key,
                   std::string_view value) {
  const std::string_view eol = LineEndOf(text);
  const std::vector<TIniLine> lines = SplitLines(text);
  std::string entry = std::string(key) + "=" + std::string(value);
  std::string result(text);

  std::optional<TSectionSpan> span = FindSection(text, lines, section);
  if (!span) {
    std::string added;
    if (!text.empty() && text.back() != '\n') added += eol;
    if (!lines.empty() && lines.back().end > lines.back().begin) added += eol;
    added += "[" + std::string(section) + "]" + std::string(eol) + entry + std::string(eol);
    return result + added;
  }

  if (std::optional<std::size_t> found = FindKey(text, lines, *span, key)) {
    const TIniLine& line = lines[*found];
    std::string_view name =
        Classify(text.substr(line.begin, line.end - line.begin)).name;  // the file's spelling
    return result.replace(line.begin, line.end - line.begin,
                          std::string(name) + "=" + std::string(value));
  }

  std::size_t last = span->header;
  for (std::size_t i = span->header + 1; i < span->end; ++i)
    if (Classify(text.substr(lines[i].begin, lines[i].end - lines[i].begin)).kind != TLineKind::Blank)
      last = i;
  const TIniLine& after = lines[last];
  // A last line may end in a CR of its own that is no line end.
  bool terminated = after.next > 0 && text[after.next - 1] == '\n';
  std::string inserted = (terminated ? "" : std::string(eol)) + entry + std::string(eol);
  return result.insert(after.next, inserted);
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The lock that writers of one folder's settings take turns by: each reads, edits and replaces a
// file while it holds it, so that no writer loses a key another one wrote meanwhile.
class TFolderLock {
 public:
  explicit TFolderLock(const fs::path& folder)
      : Fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    while (Fd >= 0 && ::flock(Fd, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      ::close(Fd);
      Fd = -1;
    }
  }
  TFolderLock(const TFolderLock&) = delete;
  TFolderLock& operator=(const TFolderLock&) = delete;
  ~TFolderLock() {
    if (Fd >= 0) ::close(Fd);
  }
  bool Held() const { return Fd >= 0; }

 private:
  int Fd;
};

// Writes data beside target under a fresh name and renames it over target, so that a reader
// sees either the old or the new file, never a half-written one.
bool ReplaceFile(const fs::path& target, std::string_view data) {
  static std::atomic<unsigned> counter{0};
  struct stat old_state {};
  bool existed = ::stat(target.c_str(), &old_state) == 0;
  fs::path temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = target;
    temporary += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  bool ok = WriteAll(fd, data) && (!existed || ::fchmod(fd, old_state.st_mode & 07777) == 0) &&
            ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = ::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

}  // namespace

std::string ReadProfileString(std::string_view section, std::string_view key,
                              std::string_view default_value, const std::string& path,
                              std::size_t buffer_size) {
  const std::string_view fallback =
      default_value.substr(0, default_value.find_last_not_of(kBlanks) + 1);

  std::optional<std::string> content = ReadCached(path);
  if (!content) return Cut(fallback, buffer_size);
  const std::vector<TIniLine> lines = SplitLines(*content);
  std::optional<TSectionSpan> span = FindSection(*content, lines, section);
  if (!span) return Cut(fallback, buffer_size);
  std::optional<std::size_t> found = FindKey(*content, lines, *span, key);
  if (!found) return Cut(fallback, buffer_size);
  const TIniLine& line = lines[*found];
  std::string_view text = std::string_view(*content).substr(line.begin, line.end - line.begin);
  return Cut(StripQuotes(Classify(text).value), buffer_size);
}

bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value,
                        const std::string& path) {
  std::error_code error;
  fs::path target(path);
  // A settings file that is a symbolic link keeps being one: the file it points at is replaced.
  if (fs::is_symlink(target, error)) {
    fs::path resolved = fs::canonical(target, error);
    if (error) return false;
    target = resolved;
  }
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  fs::create_directories(folder, error);
  const TFolderLock lock(folder);
  if (!lock.Held()) return false;
  std::string content;
  const bool existed = fs::exists(target, error);
  if (existed) {
    std::optional<TFileVersion> version;
    std::optional<std::string> old = ReadFromDisk(target.string(), version);
    if (!old) return false;
    content = std::move(*old);
  }
  std::string edited = Edited(content, section, key, value);
  // Rewriting a file with the bytes it already holds would only cost a sync to disk.
  if (existed && edited == content) return true;
  return ReplaceFile(target, edited);
}

}  // namespace platform
