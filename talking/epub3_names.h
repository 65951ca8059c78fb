#pragma once
// The names of the EPUB's files without blanks, which reading systems and checkers ask hrefs to
// escape: a file whose name has one is renamed (each blank made '_'), and the references to it
// in the book's documents are written anew.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace talking {

// An archive name as an href: blanks and the characters a URL gives a meaning to escaped.
std::string AsHref(std::string_view name);
// The href from the file `from` to the file `to`, both names inside the archive.
std::string RelativeHref(std::string_view from, std::string_view to);

class TEpubNames {
 public:
  // `names`: the archive names of the book's files.
  explicit TEpubNames(const std::set<std::string>& names);
  // The name the file has in the EPUB.
  std::string Renamed(const std::string& name) const;
  bool Any() const { return !renamed_.empty(); }
  // The document at archive name `name`, its href, src and xlink:href values and its styles'
  // url(...) that lead to a renamed file written anew; `resolve` gives the archive name a value
  // written in a document leads to.
  std::string Rewritten(std::string_view document, const std::string& name,
                        const std::function<std::string(std::string_view base, std::string_view href)>& resolve) const;

 private:
  std::map<std::string, std::string> renamed_;
};

}  // namespace talking
