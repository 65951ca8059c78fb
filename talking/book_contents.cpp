// Reading the package's metadata and the contents' nesting.
#include "talking/book_contents.h"

#include "platform/strings.h"
#include "xml/LibXmlParser.h"

namespace talking {
namespace {

// The element name without its namespace prefix.
std::string_view LocalName(std::string_view name) {
  std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Runs of blanks become one blank and the ends are trimmed: a blank is dropped while the result is
// empty or already ends in one, and a last one is removed after the loop.
std::string Packed(std::string text) {
  std::string packed;
  for (char c : text) {
    bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    if (blank && (packed.empty() || packed.back() == ' ')) continue;
    packed += blank ? ' ' : c;
  }
  if (!packed.empty() && packed.back() == ' ') packed.pop_back();
  return packed;
}

// Normalizing is off because the readers join the parts of a text first and pack its blanks
// themselves.
void Begin(xml::TXmlParser& parser, std::string_view text) {
  parser.LoadText(text);
  parser.NormalizeContent = false;
  parser.BeginScan();
}

// Compares whole blank-separated words, so "bodymatter toc" says "toc" but "toc-brief" does not.
bool Says(const xml::TXmlParser& parser, std::string_view word) {
  std::string_view types = parser.PartAttributes.ValueOf("epub:type");
  for (std::size_t at = 0; at < types.size();) {
    std::size_t end = std::min(types.find(' ', at), types.size());
    if (types.substr(at, end - at) == word) return true;
    at = end + 1;
  }
  return false;
}

}  // namespace

// Entries come out in document order, each parent before its children. The level is the number of
// navPoints open at that moment, so a navPoint directly in the navMap has level 1.
std::vector<TContentsLink> ReadNcxContents(std::string_view ncx) {
  std::vector<TContentsLink> links;
  xml::TXmlParser parser;
  Begin(parser, ncx);
  int depth = 0;
  bool in_map = false, in_text = false;
  // Held as indices, since adding to links may move its elements. The last one is the innermost
  // navPoint, which receives the title and href; after a child closes, that is its parent again.
  std::vector<std::size_t> open;  // the entries of the open navPoints
  while (parser.NextPart()) {
    std::string_view name = LocalName(parser.PartName);
    bool start = parser.PartKind == xml::PartStartTag, empty = parser.PartKind == xml::PartEmptyTag;
    if (start && name == "navMap") in_map = true;
    if (!in_map) continue;
    if (start && name == "navPoint") {
      links.push_back({"", ++depth, "", ""});
      open.push_back(links.size() - 1);
    } else if ((start || empty) && name == "content" && !open.empty()) {
      links[open.back()].Href = parser.AttributeUtf8("src");
    } else if (start && name == "text" && !open.empty()) {
      // Only the first text that yields a title counts; a further label of the same navPoint is
      // passed over.
      in_text = links[open.back()].Title.empty();
    } else if (parser.PartKind == xml::PartContent && in_text) {
      links[open.back()].Title += parser.PartText;
      // PartEnd points at the last character of the part, not past it, hence the + 1.
      links[open.back()].TitleMarkup.append(parser.PartStart, parser.PartEnd + 1);
    } else if (parser.PartKind == xml::PartEndTag) {
      if (name == "text") in_text = false;
      if (name == "navPoint" && !open.empty()) {
        open.pop_back();
        --depth;
      }
      if (name == "navMap") in_map = false;
    }
  }
  for (TContentsLink& link : links) link.Title = Packed(link.Title);
  return links;
}

// Takes the links inside a nav marked "toc". A heading without a link makes no entry, but the list
// below it still counts, so its links get level 2 when the heading is in the outermost list.
std::vector<TContentsLink> ReadNavContents(std::string_view nav) {
  std::vector<TContentsLink> links;
  xml::TXmlParser parser;
  Begin(parser, nav);
  int nav_depth = 0, lists = 0;
  bool in_toc = false, in_link = false;
  while (parser.NextPart()) {
    std::string_view name = LocalName(parser.PartName);
    bool start = parser.PartKind == xml::PartStartTag;
    bool end = parser.PartKind == xml::PartEndTag;
    if (name == "nav" && start) {
      ++nav_depth;
      // Restarts the count at 1, whatever navs came before, so that a nav nested in the contents
      // does not end them: its end brings 2 back to 1, and only 0 leaves.
      if (!in_toc && Says(parser, "toc")) in_toc = true, nav_depth = 1;
    } else if (name == "nav" && end && in_toc && --nav_depth == 0) {
      in_toc = false;
    }
    if (!in_toc) continue;
    if (name == "ol" && start) ++lists;
    else if (name == "ol" && end) --lists;
    else if (name == "a" && start) {
      // A link outside any list still gets level 1.
      links.push_back({parser.AttributeUtf8("href"), std::max(lists, 1), "", ""});
      in_link = true;
    } else if (name == "a" && end) {
      in_link = false;
    } else if (parser.PartKind == xml::PartContent && in_link) {
      links.back().Title += parser.PartText;
    }
  }
  for (TContentsLink& link : links) link.Title = Packed(link.Title);
  return links;
}

// One pass over the package document. A start tag picks the field, content gathers in text, and
// the next end tag stores it packed and clears the choice.
TBookMetadata ReadPackageMetadata(std::string_view opf) {
  TBookMetadata metadata;
  xml::TXmlParser parser;
  Begin(parser, opf);
  std::string unique, first_identifier, unique_identifier;
  std::string* field = nullptr;
  std::string text;
  bool identifier_is_unique = false;
  while (parser.NextPart()) {
    std::string name = parser.PartName;
    if (parser.PartKind == xml::PartStartTag && LocalName(name) == "package") {
      unique = parser.PartAttributes.ValueOf("unique-identifier");
    } else if ((parser.PartKind == xml::PartStartTag || parser.PartKind == xml::PartEmptyTag) && name == "meta" &&
               parser.PartAttributes.ValueOf("name") == "cover") {
      metadata.CoverId = parser.PartAttributes.ValueOf("content");
    } else if (parser.PartKind == xml::PartStartTag && name.rfind("dc:", 0) == 0) {
      std::string_view element = LocalName(name);
      field = element == "title" ? &metadata.Title
              : element == "creator" ? &metadata.Creator
              : element == "identifier" ? &first_identifier
              : element == "language" ? &metadata.Language
              : element == "publisher" ? &metadata.Publisher
              : element == "date" ? &metadata.Date
              : nullptr;
      // A field already filled is kept, so the first creator wins; an empty first title still lets
      // a second one in.
      if (field && element != "identifier" && !field->empty()) field = nullptr;  // the first one
      identifier_is_unique = element == "identifier" && !unique.empty() &&
                             parser.PartAttributes.ValueOf("id") == unique;
      // The identifier whose id the package names goes to its own variable, wherever it stands; of
      // the others only the first non-empty one is kept.
      if (element == "identifier" && identifier_is_unique) field = &unique_identifier;
      else if (element == "identifier" && !first_identifier.empty()) field = nullptr;
      text.clear();
    } else if (parser.PartKind == xml::PartContent && field) {
      text += parser.PartText;
    } else if (parser.PartKind == xml::PartEndTag && field) {
      *field = Packed(text);
      field = nullptr;
    }
  }
  // With identifiers "isbn" and then "uid", and a package naming "uid", the second is returned; if
  // the named id is absent, the first.
  metadata.Identifier = unique_identifier.empty() ? first_identifier : unique_identifier;
  return metadata;
}

}  // namespace talking
