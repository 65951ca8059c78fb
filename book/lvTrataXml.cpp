/*
 * Scans a book's package documents part by part and copies their attributes and texts into the
 * run. ReadContainer finds OpfPath, without which ReadPackage and ReadNcx return false;
 * ReadPackage fills the lists that FindTocHref, FindNavHref and CopyImages search, so it must come
 * before them. Each scan has a parser of its own and goes by element names alone, without checking
 * which element encloses which.
 */
#include "book/lvTrataXml.h"

#include <optional>
#include <string_view>

#include "book/book_names.h"
#include "book/bookfiles.h"
#include "book/lvvars.h"
#include "book/path_parts.h"
#include "platform/own_folder.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "xml/LibXmlParser.h"

namespace book {

namespace {

// Loads a package document read from the archive into a fresh parser with normalised text,
// ready to scan; false when it could not be read.
bool Open(xml::TXmlParser& parser, bool read, const std::string& bytes) {
  parser.NormalizeContent = true;
  if (!read) return false;
  parser.LoadText(bytes);
  parser.BeginScan();
  return true;
}

// The element's name without its namespace prefix.
std::string LocalName(const xml::TXmlParser& parser) {
  // "opf:item" gives "item"; a name without a colon is returned whole.
  const size_t colon = parser.PartName.rfind(':');
  return colon == std::string::npos ? parser.PartName : parser.PartName.substr(colon + 1);
}

bool IsTag(const xml::TXmlParser& parser) {
  return parser.PartKind == xml::PartStartTag || parser.PartKind == xml::PartEmptyTag;
}

// An element test: met by a start or empty-element tag whose name, upper-cased, is `name`.
bool Meets(const xml::TXmlParser& parser, const std::string& upper_name, const char* name) {
  return IsTag(parser) && upper_name == name;
}

// The reference may point into the parser's current part, so callers copy the value before
// NextPart moves on.
const std::string& Attribute(const xml::TXmlParser& parser, const char* name) {
  return parser.PartAttributes.ValueOf(name);
}

// A path attribute keeps the bytes of its file name, in whatever script it is written.
std::string PathAttribute(const xml::TXmlParser& parser, const char* name) {
  return ToForwardSlashes(parser.AttributeUtf8(name));
}

}  // namespace

TContainerResult ReadContainer(TBookRun& run) {
  xml::TXmlParser parser;
  std::string bytes;
  // Open takes bytes by reference, so the read has filled it by the time Open's body runs,
  // whichever argument is evaluated first.
  if (!Open(parser, ReadBookFile(run, "META-INF/container.xml", bytes), bytes))
    return TContainerResult::Missing;
  std::optional<std::string> full_path;
  // The scan goes on to the end, so a later rootfile replaces an earlier one, even when its path
  // is empty. The name is compared in its exact case here, unlike the upper-cased names in
  // ReadPackage.
  while (parser.NextPart())
    if (IsTag(parser) && LocalName(parser) == "rootfile") full_path = PathAttribute(parser, "full-path");
  // OpfPath is written only on success; otherwise it keeps the value it had.
  if (!full_path || full_path->empty()) return TContainerResult::NoRootfile;
  run.OpfPath = *full_path;
  return TContainerResult::Read;
}

bool ReadPackage(TBookRun& run) {
  xml::TXmlParser parser;
  std::string bytes;
  if (run.OpfPath.empty() || !Open(parser, ReadBookFile(run, run.OpfPath, bytes), bytes)) return false;
  // A later package or meta element overwrites the one before, while items, itemrefs and
  // references are appended. The lists are not cleared first, so a second call on the same run
  // would double them.
  while (parser.NextPart()) {
    if (!IsTag(parser)) continue;
    const std::string name = UpperCase(LocalName(parser));
    if (name == "PACKAGE") {
      run.Package = {Attribute(parser, "xmlns"), Attribute(parser, "unique-identifier"),
                     Attribute(parser, "version")};
    } else if (name == "META") {
      run.Meta = {Attribute(parser, "name"), Attribute(parser, "content")};
    } else if (name == "ITEM") {
      run.Items.push_back({PathAttribute(parser, "href"), parser.AttributeUtf8("id"),
                           Attribute(parser, "media-type"), Attribute(parser, "properties")});
    } else if (name == "ITEMREF") {
      // The number is the list's size before the entry is added, so the first itemref gets "0" and
      // the second "1".
      run.ItemRefs.push_back({std::to_string(run.ItemRefs.size()), parser.AttributeUtf8("idref")});
    } else if (name == "REFERENCE") {
      run.References.push_back({PathAttribute(parser, "href"),
                                Attribute(parser, "title"), Attribute(parser, "type")});
    }
  }
  // True says that the document was read, not that it held any items.
  return true;
}

void FindTocHref(TBookRun& run) {
  for (const TReference& reference : run.References)
    if (reference.Type == "toc") run.TocHref = reference.Href;
  // "text/toc.xhtml#start" is cut to "text/toc.xhtml", since the fragment is no part of a file's
  // name.
  size_t hash = run.TocHref.find('#');
  if (hash != std::string::npos) run.TocHref.resize(hash);
}

void FindNavHref(TBookRun& run) {
  for (const TItem& item : run.Items) {
    // The first match ends the search, whereas FindTocHref lets the last one win.
    if (HoldsWord(item.Properties, "nav")) {
      run.NavHref = item.Href;
      return;
    }
  }
}

bool ReadNcx(TBookRun& run) {
  xml::TXmlParser parser;
  std::string bytes;
  if (run.OpfPath.empty() || !Open(parser, ReadManifestFile(run, "toc.ncx", bytes), bytes)) return false;
  bool in_title = false;
  // Index of the entry being filled. It moves on at each content element and not at the end of a
  // navPoint, so a parent closes its entry before its nested children begin: parent 0, first child
  // 1.
  size_t n = 0;
  // Class, Id and PlayOrder are replaced at every navPoint, but Text and Src are not reset, so a
  // navPoint without a label keeps the text read before it.
  TNavPoint current;  // carried from one navPoint to the next
  std::vector<TNavPoint>& nav_points = run.NavPoints;
  // Text or content met when no navPoint has opened entry n has nowhere to go and is not stored.
  auto store_current = [&] {
    if (n < nav_points.size()) nav_points[n] = current;
  };
  while (parser.NextPart()) {
    const std::string name = UpperCase(LocalName(parser));
    // Only a start tag opens the title; an empty docTitle is a part of another kind and leaves the
    // flag alone.
    if (name == "DOCTITLE" && parser.PartKind == xml::PartStartTag) {
      in_title = true;
    } else if (name == "DOCTITLE" && parser.PartKind == xml::PartEndTag) {
      in_title = false;
    } else if (Meets(parser, name, "META")) {
      run.DtbMetas.push_back({Attribute(parser, "name"), Attribute(parser, "content")});
    } else if (Meets(parser, name, "NAVPOINT")) {
      // The list grows only if entry n does not exist yet. When the previous navPoint had no
      // content element, n has not moved and this one takes over its entry.
      if (nav_points.size() < n + 1) nav_points.resize(n + 1);
      current.Class = Attribute(parser, "class");
      current.Id = Attribute(parser, "id");
      current.PlayOrder = Attribute(parser, "playOrder");
      nav_points[n] = current;
    } else if (name == "TEXT" && parser.PartKind == xml::PartContent) {
      // The title and the navPoint labels both use a text element, so the flag tells them apart.
      if (in_title) {
        run.DocTitle = parser.PartText;
      } else {
        current.Text = parser.PartText;
        store_current();
      }
    } else if (Meets(parser, name, "CONTENT")) {
      current.Src = PathAttribute(parser, "src");
      store_current();
      ++n;
    }
  }
  return true;
}

// Upper-casing first lets "Image/PNG" match as well as "image/png".
bool IsImage(const TItem& item) { return Trim(AsciiUpperCase(item.MediaType)).find("IMAGE") != std::string::npos; }

int CopyImages(const TBookRun& run, const std::string& image_folder) {
  int failed = 0;
  std::string bytes;
  for (const TItem& item : run.Items) {
    if (!IsImage(item)) continue;
    // Decoded after the folder is cut off: "img/capa%201.jpg" gives "capa 1.jpg". Folders are
    // dropped, so of two images with the same file name the later replaces the earlier.
    const std::string name = platform::PercentDecode(platform::FileNamePart(item.Href));
    // Decoding can bring in a slash, as "a%2Fb.png" becomes "a/b.png", and such a name would lead
    // out of the image folder, as ".." would. These names count as failed before anything is read,
    // because the tests stop at the first that holds.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        !ReadManifestFile(run, item.Href, bytes) || !platform::WriteFileInFolder(image_folder, name, bytes))
      ++failed;
  }
  return failed;
}

}  // namespace book
