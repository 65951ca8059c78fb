#include "talking/epub3_navigation.h"

#include <algorithm>

#include "talking/markup_text.h"

namespace talking {

std::string NavigationDocument(const std::string& title, const std::string& language,
                               const std::vector<TContentsLink>& links) {
  std::string lists;
  int depth = 0;
  for (const TContentsLink& link : links) {
    if (link.Href.empty()) continue;
    const int level = std::clamp(link.Level, 1, depth + 1);
    if (level > depth) {
      lists += "<ol>";
      ++depth;
    } else {
      lists += "</li>";
      for (; depth > level; --depth) lists += "</ol></li>";
    }
    const std::string text = link.Title.empty() ? EscapedUtf8(link.Href) : Escaped(link.Title);
    lists += "\n<li><a href=\"" + EscapedUtf8(link.Href) + "\">" + text + "</a>";
  }
  for (; depth > 0; --depth) lists += "</li></ol>";
  const std::string heading = Escaped(title), lang = EscapedUtf8(language);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html>\n"
         "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\" xml:lang=\"" +
         lang + "\" lang=\"" + lang + "\">\n<head><meta charset=\"UTF-8\"/><title>" + heading +
         "</title></head>\n<body>\n<nav epub:type=\"toc\" id=\"toc\"><h1>" + heading + "</h1>" + lists +
         "\n</nav>\n</body>\n</html>\n";
}

}  // namespace talking
