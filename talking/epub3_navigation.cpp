/*
 * Builds the XHTML navigation document as one string from a flat list of links with levels.
 * NavigationDocument opens and closes nested lists as the level rises and falls. An entry's text
 * comes from AsWritten when that accepts its markup, else from its Title, else from its href.
 */
#include "talking/epub3_navigation.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "talking/markup_text.h"

namespace talking {
namespace {

// How many bytes the UTF-8 character starting with `lead` takes; 0 when no character starts so.
std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  // C0 and C1 would only start overlong forms, 80 to BF continue a character, and bytes above F4
  // lie past the last code point.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// An entry's title as its NCX writes it, blanks packed, when that is UTF-8 text whose references
// are XML's own: every character of the book's language kept, which the code page may lack.
std::optional<std::string> AsWritten(std::string_view markup) {
  // The title goes into the document without being escaped again, so a '<', or a reference XML
  // does not define, such as &nbsp;, makes the whole title unusable.
  static constexpr std::string_view kOwn[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;", "&#"};
  std::string title;
  for (std::size_t at = 0; at < markup.size();) {
    const auto byte = static_cast<unsigned char>(markup[at]);
    const std::size_t length = Utf8Length(byte);
    if (length == 0 || at + length > markup.size()) return std::nullopt;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(markup[at + k]) & 0xC0) != 0x80) return std::nullopt;
    if (byte == '<') return std::nullopt;
    if (byte == '&' && std::none_of(std::begin(kOwn), std::end(kOwn),
                                    [&](std::string_view own) { return markup.substr(at, own.size()) == own; }))
      return std::nullopt;
    if (byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r') {
      if (!title.empty() && title.back() != ' ') title += ' ';
    } else {
      title.append(markup.substr(at, length));
    }
    at += length;
  }
  if (!title.empty() && title.back() == ' ') title.pop_back();
  if (title.empty()) return std::nullopt;
  return title;
}

}  // namespace

std::string NavigationDocument(const std::string& title, const std::string& language,
                               const std::vector<TContentsLink>& links) {
  std::string lists;
  int depth = 0;
  for (const TContentsLink& link : links) {
    if (link.Href.empty()) continue;
    // An entry goes at most one level deeper than the open lists: at depth 1 a level 3 is put at
    // 2, so that one new list is enough.
    const int level = std::clamp(link.Level, 1, depth + 1);
    if (level > depth) {
      lists += "<ol>";
      ++depth;
    } else {
      // The entry before is still open, since a deeper list belongs inside its li. With levels 1,
      // 2, 1 the third entry closes the second's li, then the inner list and the first entry's li.
      lists += "</li>";
      for (; depth > level; --depth) lists += "</ol></li>";
    }
    const std::string text = AsWritten(link.TitleMarkup).value_or(link.Title.empty() ? EscapedUtf8(link.Href) : Escaped(link.Title));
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
