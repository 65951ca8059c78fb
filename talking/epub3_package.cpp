/*
 * Reads a package document and writes it again with changes. ReadPackage collects the version,
 * items and spine in one pass. RewritePackage has TPackageRewriter go over the text part by part:
 * a tag that needs no change is copied as it stands, a changed one is put together by TTag, and an
 * element left out is skipped with its content. The pass goes forward once, so the manifest must
 * stand before the spine for the itemrefs of missing items to be found.
 */
#include "talking/epub3_package.h"

#include <optional>
#include <set>

#include "talking/markup_text.h"
#include "xml/LibXmlParser.h"

namespace talking {
namespace {

std::string_view LocalName(std::string_view name) {
  std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

void Begin(xml::TXmlParser& parser, std::string_view text) {
  parser.LoadText(text);
  // Set before the scan begins, as the rewriter copies text and blanks as they stand.
  parser.NormalizeContent = false;
  parser.BeginScan();
}

bool IsTag(const xml::TXmlParser& parser) {
  return parser.PartKind == xml::PartStartTag || parser.PartKind == xml::PartEmptyTag;
}

// A date as EPUB 3 writes it: YYYY, YYYY-MM or YYYY-MM-DD, with a time after a 'T'.
bool IsW3cDate(std::string_view date) {
  // Only the shape counts: 2009-05-01T10:00 is compared as 2009-05-01, while 01.05.2009 fails at
  // its first dot.
  const std::string_view day = date.substr(0, date.find('T'));
  static constexpr std::string_view kShape = "dddd-dd-dd";
  if (day.size() != 4 && day.size() != 7 && day.size() != 10) return false;
  for (std::size_t i = 0; i < day.size(); ++i)
    if (kShape[i] == 'd' ? day[i] < '0' || day[i] > '9' : day[i] != '-') return false;
  return true;
}

// A tag written again with its attributes as the document writes them, some left out or set.
class TTag {
 public:
  explicit TTag(const xml::TXmlParser& parser) : name_(parser.PartName), empty_(parser.PartKind == xml::PartEmptyTag) {
    for (const auto& attribute : parser.PartAttributes)
      if (attribute->ValueKind == xml::ValueGiven) attributes_.emplace_back(attribute->Name, attribute->Written);
  }
  std::optional<std::string> Take(std::string_view name) {
    for (auto at = attributes_.begin(); at != attributes_.end(); ++at)
      if (at->first == name) {
        std::string value = at->second;
        attributes_.erase(at);
        changed_ = true;
        return value;
      }
    return std::nullopt;
  }
  // An attribute set again moves to the end; an empty value only removes it.
  void Set(const std::string& name, const std::string& written) {
    Take(name);
    if (!written.empty()) attributes_.emplace_back(name, written);
    changed_ = true;
  }
  // The tag as the document writes it when nothing changed.
  std::string Written(std::string_view raw) const {
    if (!changed_) return std::string(raw);
    std::string tag = "<" + name_;
    for (const auto& [name, value] : attributes_) {
      std::string quoted;
      // A value the document writes between single quotes may hold a double quote, which would end
      // the new value early.
      for (char c : value) quoted += c == '"' ? std::string("&quot;") : std::string(1, c);
      tag += " " + name + "=\"" + quoted + "\"";
    }
    return tag + (empty_ ? "/>" : ">");
  }

 private:
  std::string name_;
  bool empty_, changed_ = false;
  std::vector<std::pair<std::string, std::string>> attributes_;
};

// Rewrites one part after another; an element left out is passed over with what it holds.
class TPackageRewriter {
 public:
  TPackageRewriter(std::string_view opf, const TPackageChanges& changes) : changes_(changes) { Begin(parser_, opf); }

  std::string Rewrite() {
    while (parser_.NextPart()) {
      // PartEnd is the part's last character, hence the one added.
      const std::string_view raw(parser_.PartStart, static_cast<std::size_t>(parser_.PartEnd + 1 - parser_.PartStart));
      if (skipped_ > 0) {
        // Only start and end tags count, as an empty tag holds nothing. The left-out element's own
        // end tag brings the count from 1 to 0 and is dropped too.
        if (parser_.PartKind == xml::PartStartTag) ++skipped_;
        if (parser_.PartKind == xml::PartEndTag) --skipped_;
        continue;
      }
      switch (parser_.PartKind) {
        // Both are dropped: out_ already starts with its own declaration.
        case xml::PartXmlDecl:
        case xml::PartDoctype: break;
        case xml::PartStartTag:
        case xml::PartEmptyTag: Tag(raw); break;
        case xml::PartEndTag: EndTag(raw); break;
        default:
          // Blanks and comments outside the root element are dropped.
          if (!open_.empty()) out_ += raw;
      }
    }
    return out_;
  }

 private:
  void Leave() {
    // An empty tag has no content to skip and was not put on open_. For a start tag the pop is
    // done here, as EndTag will not see its end tag.
    if (parser_.PartKind != xml::PartStartTag) return;
    skipped_ = 1;
    open_.pop_back();
  }

  void Tag(std::string_view raw) {
    const std::string name(LocalName(parser_.PartName));
    // Taken before the tag itself goes on open_, else an element would be its own parent.
    const std::string parent = open_.empty() ? "" : open_.back();
    if (parser_.PartKind == xml::PartStartTag) open_.push_back(name);
    TTag tag(parser_);
    if (name == "package") {
      tag.Set("version", "3.0");
      out_ += tag.Written(raw);
    } else if (parent == "metadata") {
      MetadataElement(name, tag, raw);
    } else if (name == "item" && parent == "manifest") {
      Item(tag, raw);
    } else if ((name == "itemref" && left_ids_.contains(parser_.AttributeUtf8("idref"))) ||
               (name == "reference" && parent == "guide" && !changes_.Present(parser_.AttributeUtf8("href")))) {
      Leave();
    } else {
      out_ += raw;
    }
  }

  void EndTag(std::string_view raw) {
    const std::string_view name = LocalName(parser_.PartName);
    if (!open_.empty()) open_.pop_back();
    // Additions go just before the closing tag, after the book's own elements.
    if (name == "metadata") out_ += changes_.Metadata;
    if (name == "manifest")
      for (const TManifestItem& item : changes_.Added) {
        out_ += "<item id=\"" + EscapedUtf8(item.Id) + "\" href=\"" + EscapedUtf8(item.Href) + "\" media-type=\"" +
                EscapedUtf8(item.MediaType) + "\"";
        if (!item.Properties.empty()) out_ += " properties=\"" + EscapedUtf8(item.Properties) + "\"";
        out_ += "/>\n";
      }
    out_ += raw;
    // The end tag of a metadata element has just been copied; its refinements follow as siblings,
    // not inside it.
    if (!open_.empty() && open_.back() == "metadata") {
      out_ += refinements_;
      refinements_.clear();
    }
  }

  // The book's metadata kept, but what this book now says of itself: when it was changed and
  // what its overlays are.
  void MetadataElement(const std::string& name, TTag& tag, std::string_view raw) {
    const std::string property = parser_.AttributeUtf8("property");
    if ((name == "meta" && (property == "dcterms:modified" || property.starts_with("media:"))) ||
        (name == "date" && (dated_ || !IsW3cDate(DateOf())))) {
      return Leave();
    }
    if (name == "date") dated_ = true;
    std::optional<std::string> role = tag.Take("opf:role"), file_as = tag.Take("opf:file-as");
    tag.Take("opf:scheme");
    tag.Take("opf:event");
    tag.Take("xsi:type");
    if (role || file_as) {
      std::string id = parser_.AttributeUtf8("id");
      // A refining meta points at an id, so an element without one gets a numbered one. An
      // opf:role of aut then becomes a meta with the property role and the text aut.
      if (id.empty()) tag.Set("id", id = "livraud-meta-" + std::to_string(++made_ids_));
      if (role) refinements_ += "<meta refines=\"#" + id + "\" property=\"role\" scheme=\"marc:relators\">" + *role + "</meta>\n";
      if (file_as) refinements_ += "<meta refines=\"#" + id + "\" property=\"file-as\">" + *file_as + "</meta>\n";
    }
    out_ += tag.Written(raw);
    // No end tag follows an empty tag, so EndTag would not write these in their place.
    if (parser_.PartKind == xml::PartEmptyTag) {
      out_ += refinements_;
      refinements_.clear();
    }
  }

  // The text of the dc:date element the parser stands at, looked at ahead of its copy.
  std::string DateOf() const {
    // Reads up to the next '<' without moving the parser, so Rewrite still copies the text. An
    // element without text gives an empty string, which IsW3cDate refuses.
    const char* end = parser_.PartEnd + 1;
    std::string_view rest(end);
    std::string_view date = rest.substr(0, rest.find('<'));
    while (!date.empty() && static_cast<unsigned char>(date.front()) <= ' ') date.remove_prefix(1);
    while (!date.empty() && static_cast<unsigned char>(date.back()) <= ' ') date.remove_suffix(1);
    return std::string(date);
  }

  void Item(TTag& tag, std::string_view raw) {
    const std::string id = parser_.AttributeUtf8("id");
    if (!changes_.Present(parser_.AttributeUtf8("href"))) {
      // Kept so that Tag can leave out the itemrefs that name this item.
      left_ids_.insert(id);
      return Leave();
    }
    // An overlay the item had before goes even when it gets no new one. Its properties stay unless
    // the map names the item, and an empty entry there removes them.
    tag.Take("media-overlay");
    if (auto overlay = changes_.Overlays.find(id); overlay != changes_.Overlays.end())
      tag.Set("media-overlay", EscapedUtf8(overlay->second));
    if (auto properties = changes_.Properties.find(id); properties != changes_.Properties.end())
      tag.Set("properties", EscapedUtf8(properties->second));
    out_ += tag.Written(raw);
  }

  // Held by reference, so the changes must outlive the rewriter.
  const TPackageChanges& changes_;
  xml::TXmlParser parser_;
  std::string out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  std::vector<std::string> open_;  // the open elements' local names
  int skipped_ = 0;                // the depth inside an element left out
  bool dated_ = false;
  int made_ids_ = 0;
  std::string refinements_;        // meta elements that follow the metadata element being copied
  std::set<std::string> left_ids_;
};

}  // namespace

TPackageDocument ReadPackage(std::string_view opf) {
  TPackageDocument package;
  xml::TXmlParser parser;
  Begin(parser, opf);
  while (parser.NextPart()) {
    if (!IsTag(parser)) continue;
    const std::string_view name = LocalName(parser.PartName);
    if (name == "package") package.Version = parser.AttributeUtf8("version");
    else if (name == "item")
      package.Items.push_back({parser.AttributeUtf8("id"), parser.AttributeUtf8("href"),
                               parser.AttributeUtf8("media-type"), parser.AttributeUtf8("properties")});
    else if (name == "itemref") package.Spine.push_back(parser.AttributeUtf8("idref"));
    else if (name == "spine") package.Toc = parser.AttributeUtf8("toc");
  }
  return package;
}

std::string RewritePackage(std::string_view opf, const TPackageChanges& changes) {
  return TPackageRewriter(opf, changes).Rewrite();
}

}  // namespace talking
