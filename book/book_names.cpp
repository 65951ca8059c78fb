/*
 * Builds a tree of folders and files out of archive entry names and resolves references against
 * it. Add and Find cut their input with the same SegmentsOf, so stored paths and looked-up ones
 * have one form, without a leading slash or empty, "." and ".." steps. Files gives the entry of a
 * path and Folders the names inside a folder; Find walks down from the top, using the second to
 * correct a segment whose letter case differs.
 */
#include "book/book_names.h"

#include <algorithm>

#include "platform/strings.h"

namespace book {

namespace {

// A UTF-8 name with its ASCII and Latin-1 letters upper-cased, for matching names that
// differ only in letter case.
std::string FoldedName(const std::string& name) {
  std::string folded = name;
  for (size_t i = 0; i < folded.size(); ++i) {
    unsigned char c = folded[i];
    if (c >= 'a' && c <= 'z') {
      folded[i] = static_cast<char>(c - 32);
    } else if (c == 0xC3 && i + 1 < folded.size()) {
      // In UTF-8 the letters à to þ are C3 A0 to C3 BE, 32 above their capitals: é, C3 A9, becomes
      // É, C3 89. C3 B7 is the division sign, which has no capital.
      unsigned char next = folded[i + 1];
      if (next >= 0xA0 && next <= 0xBE && next != 0xB7) folded[i + 1] = static_cast<char>(next - 32);
      ++i;
    }
  }
  return folded;
}

std::string Joined(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

// The segments of a reference, percent-decoded, with "." and ".." applied; nothing when the
// reference climbs above its starting folder or a segment cannot be a file name.
std::optional<std::vector<std::string>> SegmentsOf(std::string_view reference, bool decode) {
  std::vector<std::string> segments;
  size_t start = 0;
  while (start <= reference.size()) {
    // Splitting comes before decoding, so "%2F" adds no step: it leaves a '/' inside a segment,
    // which is refused below, while "%2E%2E" does act as "..". Undecoded entry names keep a
    // backslash as an ordinary character.
    size_t end = reference.find_first_of(decode ? "/\\" : "/", start);
    if (end == std::string::npos) end = reference.size();
    const std::string_view raw = reference.substr(start, end - start);
    std::string segment = decode ? platform::PercentDecode(raw) : std::string(raw);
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

void TBookNames::AddFolder(const std::string& folder) {
  // A known folder is already listed in its parent; stopping here keeps its name from being listed
  // twice.
  if (Folders.count(folder)) return;
  Folders[folder];
  if (folder.empty()) return;
  const size_t slash = folder.rfind('/');
  const std::string parent = slash == std::string::npos ? std::string() : folder.substr(0, slash);
  AddFolder(parent);
  Folders[parent].push_back(folder.substr(slash == std::string::npos ? 0 : slash + 1));
}

void TBookNames::Add(std::string_view name, std::size_t entry) {
  const std::optional<std::vector<std::string>> segments = SegmentsOf(name, false);
  if (!segments || segments->empty()) return;
  std::string folder;
  for (size_t i = 0; i + 1 < segments->size(); ++i) folder = Joined(folder, (*segments)[i]);
  const std::string path = Joined(folder, segments->back());
  if (name.back() == '/') {
    AddFolder(path);
    return;
  }
  AddFolder(folder);
  // A name given twice is the later entry's, as an extraction over the earlier would leave it.
  if (Files.insert_or_assign(path, entry).second) Folders[folder].push_back(segments->back());
}

std::optional<std::string> TBookNames::NameIgnoringCase(const std::string& folder, const std::string& name) const {
  const auto names = Folders.find(folder);
  if (names == Folders.end()) return std::nullopt;
  const std::string wanted = FoldedName(name);
  std::optional<std::string> found;
  // Names differing only in case may share a folder; taking the smallest makes the result
  // independent of the order of entries.
  for (const std::string& candidate : names->second)
    if (FoldedName(candidate) == wanted && (!found || candidate < *found)) found = candidate;
  return found;
}

std::optional<std::size_t> TBookNames::Find(std::string_view reference) const {
  const std::optional<std::vector<std::string>> segments = SegmentsOf(reference, true);
  if (!segments || segments->empty()) return std::nullopt;
  std::string current;
  for (const std::string& segment : *segments) {
    std::string next = Joined(current, segment);
    // An exact name wins, and a step once taken is not revisited. With only "Text/c1.xhtml"
    // stored, "text/C1.xhtml" is corrected first to "Text", then to "Text/c1.xhtml".
    if (!Files.count(next) && !Folders.count(next)) {
      const std::optional<std::string> name = NameIgnoringCase(current, segment);
      if (!name) return std::nullopt;
      next = Joined(current, *name);
    }
    current = std::move(next);
  }
  const auto file = Files.find(current);
  if (file == Files.end()) return std::nullopt;
  return file->second;
}

}  // namespace book
