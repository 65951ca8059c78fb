#pragma once
// Hrefs resolved as a book's are, for the tests' small books: relative to the file written in,
// "%20" decoded and "../" climbing a folder; nothing for one with a scheme, outside the book.
#include <string>
#include <string_view>

namespace talking_test {

inline std::string ResolveHref(std::string_view base, std::string_view href) {
  if (href.find(':') != std::string_view::npos) return "";
  std::string path(base.substr(0, base.rfind('/') + 1));
  for (std::size_t at = 0; at < href.size(); ++at) {
    if (href.substr(at, 3) == "%20") {
      path += ' ';
      at += 2;
    } else if (href.substr(at, 3) == "../") {
      path.erase(path.rfind('/', path.size() - 2) + 1);
      at += 2;
    } else {
      path += href[at];
    }
  }
  return path;
}

}  // namespace talking_test
