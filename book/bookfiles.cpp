#include "book/bookfiles.h"

#include <filesystem>
#include <vector>

#include "book/lvvars.h"
#include "book/path_parts.h"

namespace book {

namespace {

namespace fs = std::filesystem;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A UTF-8 name with its ASCII and Latin-1 letters upper-cased, for matching names that
// differ only in letter case.
std::string FoldedName(const std::string& name) {
  std::string folded = name;
  for (size_t i = 0; i < folded.size(); ++i) {
    unsigned char c = folded[i];
    if (c >= 'a' && c <= 'z') {
      folded[i] = static_cast<char>(c - 32);
    } else if (c == 0xC3 && i + 1 < folded.size()) {
      unsigned char next = folded[i + 1];
      if (next >= 0xA0 && next <= 0xBE && next != 0xB7) folded[i + 1] = static_cast<char>(next - 32);
      ++i;
    }
  }
  return folded;
}

// The name in `folder` that equals `name` without regard to letter case, the first in byte order.
std::optional<std::string> NameIgnoringCase(const fs::path& folder, const std::string& name) {
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  if (error) return std::nullopt;
  const std::string wanted = FoldedName(name);
  std::optional<std::string> found;
  for (const fs::directory_entry& entry : entries) {
    std::string candidate = entry.path().filename().string();
    if (FoldedName(candidate) == wanted && (!found || candidate < *found)) found = candidate;
  }
  return found;
}

// The real path of a folder. The last answer is kept: every file of a book is looked up in the
// same work folder.
std::optional<fs::path> RealFolder(const std::string& folder) {
  static std::string last_folder;
  static fs::path last_real;
  if (last_real.empty() || folder != last_folder) {
    std::error_code error;
    fs::path real = fs::canonical(folder, error);
    if (error) return std::nullopt;
    last_folder = folder;
    last_real = std::move(real);
  }
  return last_real;
}

bool IsInside(const fs::path& root, const fs::path& path) {
  fs::path relative = path.lexically_relative(root);
  return !relative.empty() && *relative.begin() != "..";
}

// The segments of a reference, percent-decoded, with "." and ".." applied; nothing when the
// reference climbs above its starting folder or a segment cannot be a file name.
std::optional<std::vector<std::string>> SegmentsOf(const std::string& reference) {
  std::vector<std::string> segments;
  size_t start = 0;
  while (start <= reference.size()) {
    size_t end = reference.find_first_of("/\\", start);
    if (end == std::string::npos) end = reference.size();
    std::string segment = PercentDecode(std::string_view(reference).substr(start, end - start));
    start = end + 1;
    if (segment.empty() || segment == ".") continue;
    if (segment.find('/') != std::string::npos || segment.find('\0') != std::string::npos)
      return std::nullopt;
    if (segment == "..") {
      if (segments.empty()) return std::nullopt;
      segments.pop_back();
      continue;
    }
    segments.push_back(std::move(segment));
  }
  return segments;
}

}  // namespace

std::string PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::optional<std::string> FindBookFile(const std::string& workFolder, std::string_view reference) {
  std::error_code error;
  const std::optional<fs::path> root = RealFolder(workFolder);
  if (!root) return std::nullopt;
  auto segments = SegmentsOf(std::string(reference));
  if (!segments || segments->empty()) return std::nullopt;

  // `current` stays a real path: a segment that is no symbolic link (nor "." or "..", which
  // SegmentsOf removed) extends it as it is; only a link needs resolving and checking again.
  fs::path current = *root;
  fs::file_status status;
  for (const std::string& segment : *segments) {
    fs::path next = current / segment;
    status = fs::symlink_status(next, error);
    if (!fs::exists(status)) {
      auto name = NameIgnoringCase(current, segment);
      if (!name) return std::nullopt;
      next = current / *name;
      status = fs::symlink_status(next, error);
    }
    if (fs::is_symlink(status)) {
      next = fs::canonical(next, error);
      if (error || !IsInside(*root, next)) return std::nullopt;
      status = fs::status(next, error);
    }
    current = std::move(next);
  }
  if (!fs::is_regular_file(status)) return std::nullopt;
  return current.string();
}

std::string WorkFolderReference(const std::string& workFolder, const std::string& path) {
  const std::string prefix = workFolder + "/";
  return path.compare(0, prefix.size(), prefix) == 0 ? path.substr(prefix.size()) : path;
}

std::optional<std::string> FindManifestFile(const TBookRun& run, std::string_view href) {
  const std::string packageFolder = FolderOf(WorkFolderReference(run.WorkFolder, run.OpfPath));
  return FindBookFile(run.WorkFolder, packageFolder + std::string(href));
}

}  // namespace book
