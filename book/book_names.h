#pragma once
// The files and folders of a book's archive by name, and the lookup of a reference among them.
//
// Hrefs inside a book are written for readers on systems that ignore letter case, may be
// percent-encoded, and keep the UTF-8 bytes of the names they give, as the archive's names do. A
// reference is split at '/' (or '\'), percent-decoded segment by segment, and looked up one
// segment at a time: the exact name when it exists, else the first name (in byte order) of that
// folder that matches without regard to letter case. A reference that climbs above the archive's
// top finds nothing.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace book {

// The files and folders an archive's entry names make, each file with its entry number.
class TBookNames {
 public:
  // A name ending in '/' is a folder; other names are files, their folders implied.
  void Add(std::string_view name, std::size_t entry);
  // The entry of the file that `reference` names; nothing when it is missing or is a folder.
  std::optional<std::size_t> Find(std::string_view reference) const;

 private:
  void AddFolder(const std::string& folder);
  // The name of `folder` equal to `name` without regard to letter case, the first in byte order.
  std::optional<std::string> NameIgnoringCase(const std::string& folder, const std::string& name) const;

  std::unordered_map<std::string, std::size_t> Files;              // path -> entry
  std::unordered_map<std::string, std::vector<std::string>> Folders;  // path ("" the top) -> names in it
};

}  // namespace book
