// Marking a document's phrases: each phrase finds the element that can hold it, and the new
// document is the old one's bytes with insertions and replacements at known offsets.
#include "talking/phrase_marks.h"

#include <algorithm>
#include <cstdio>

#include "platform/cp1252.h"
#include "platform/strings.h"
#include "talking/html_entities.h"
#include "talking/xhtml_outline.h"
#include "xml/codepage.h"
#include "xml/xml_text.h"

namespace talking {
namespace {

constexpr std::size_t kNone = TOutlineElement::kNone;
constexpr std::string_view kOpsNamespace = "http://www.idpf.org/2007/ops";
constexpr std::string_view kXhtmlNamespace = "http://www.w3.org/1999/xhtml";

template <std::size_t N>
bool OneOf(std::string_view name, const std::string_view (&names)[N]) {
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// Elements a span may hold: phrasing content (and the old inline elements books still use).
bool IsPhrasing(const TOutlineElement& element) {
  static constexpr std::string_view kPhrasing[] = {
      "a", "abbr", "acronym", "audio", "b", "bdi", "bdo", "big", "br", "button", "canvas", "cite",
      "code", "data", "datalist", "del", "dfn", "em", "embed", "font", "i", "iframe", "img", "input",
      "ins", "kbd", "label", "map", "mark", "math", "meter", "noscript", "object", "output",
      "picture", "progress", "q", "ruby", "s", "samp", "script", "select", "small", "span",
      "strike", "strong", "sub", "sup", "svg", "template", "textarea", "time", "tt", "u", "var",
      "video", "wbr"};
  return OneOf(element.Name, kPhrasing) || element.Name.ends_with(":svg") || element.Name.ends_with(":math");
}

// Elements a span may stand in.
bool TakesSpan(const TOutlineElement& element) {
  static constexpr std::string_view kRefusing[] = {
      "html", "head", "title", "ul", "ol", "menu", "dl", "table", "colgroup", "col", "thead",
      "tbody", "tfoot", "tr", "select", "optgroup", "option", "datalist", "hgroup", "picture",
      "video", "audio", "object", "iframe", "textarea", "script", "style", "template", "br",
      "img", "hr", "input", "wbr", "area", "embed", "source", "track", "param", "meta", "link",
      "base", "epub:switch", "epub:case", "epub:default"};
  return !element.Foreign && !OneOf(element.Name, kRefusing);
}

// Whether a list of words parted by blanks (a class, an epub:type) holds `word`.
bool HasWord(std::string_view words, std::string_view word) {
  for (std::size_t at = words.find(word); at != std::string_view::npos; at = words.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    if ((at == 0 || xml::IsWhite(words[at - 1])) && (end == words.size() || xml::IsWhite(words[end]))) return true;
  }
  return false;
}

// The epub:type a reading system needs to skip an element that only its role or class marks.
std::string_view WantedEpubType(const TOutlineElement& element) {
  static constexpr std::pair<std::string_view, std::string_view> kRoles[] = {
      {"doc-pagebreak", "pagebreak"}, {"doc-footnote", "footnote"}, {"doc-endnote", "endnote"},
      {"doc-noteref", "noteref"},     {"doc-endnotes", "endnotes"}};
  for (const auto& [role, type] : kRoles)
    if (HasWord(element.Role, role)) return type;
  // A class names a note only on an element that can hold one, not on a mark pointing at it.
  static constexpr std::string_view kNoteHolders[] = {"aside", "div", "p", "section", "li", "dd", "blockquote"};
  const bool holder = OneOf(element.Name, kNoteHolders);
  if (HasWord(element.Class, "pagebreak")) return "pagebreak";
  if (element.Name == "a" && HasWord(element.Class, "noteref")) return "noteref";
  if (holder && HasWord(element.Class, "footnote")) return "footnote";
  if (holder && HasWord(element.Class, "endnote")) return "endnote";
  if (element.Name == "aside" && element.EpubType.empty()) return "sidebar";
  return {};
}

std::string AttributeText(std::string_view value) {
  std::string text;
  for (char c : value) {
    if (c == '&') text += "&amp;";
    else if (c == '"') text += "&quot;";
    else if (c == '<') text += "&lt;";
    else text += c;
  }
  return text;
}

// Encodings read as Windows-1252, which is theirs or holds theirs.
bool IsLatin(std::string_view declared) {
  static constexpr std::string_view kLatin[] = {"iso-8859-1", "latin1", "l1", "windows-1252", "cp1252", "iso_8859-1"};
  return OneOf(platform::AsciiLower(declared), kLatin);
}

std::string LatinAsUtf8(std::string_view text, std::vector<std::size_t>& given_offsets) {
  std::string utf8;
  for (std::size_t at = 0; at < text.size(); ++at) {
    platform::AppendCp1252AsUtf8(utf8, static_cast<unsigned char>(text[at]));
    given_offsets.resize(utf8.size(), at);
  }
  given_offsets.push_back(text.size());
  return utf8;
}

// A change to the document's text: `erase` bytes at `at` replaced by `text`. Of the insertions at
// one offset, what ends comes before what begins: a span's end, a paragraph's end, a paragraph's
// start, a span's.
enum TOrder { kSpanEnd, kParagraphEnd, kInPlace, kParagraphStart, kSpanStart };

struct TEdit {
  std::size_t At = 0, Erase = 0;
  std::string Text;
  TOrder Order = kInPlace;
};

// Where a phrase's element lies: a new span over [Begin, End), or the id on element Host.
struct TPlace {
  std::size_t Begin = 0, End = 0;
  std::size_t Host = kNone;
  bool Found = false;
};

struct TGroup {
  std::size_t First = 0;  // the phrase whose id names the group's element
  TRange Text;            // from the first phrase's text to the last one's
  TPlace Place;
};

class TMarker {
 public:
  TMarker(std::string_view xhtml, std::string_view stylesheet)
      : given_(xhtml), outline_(OutlineOf(xhtml)), stylesheet_(stylesheet) {
    std::size_t mark = 0;
    if (xml::DetectUtf16(xhtml, mark) != xml::TUtf16Order::None) {
      given_offsets_ = xml::Utf16OffsetsOf(outline_.Text);
      for (std::size_t& offset : given_offsets_) offset += mark;
    } else if (IsLatin(outline_.DeclaredEncoding)) {
      converted_ = LatinAsUtf8(xhtml, given_offsets_);
      outline_ = OutlineOf(converted_);
    }
    text_ = outline_.Text;
  }

  TMarkedDocument Mark(const std::vector<TSourceRange>& phrases) {
    PlacePhrases(phrases);
    TMarkedDocument marked;
    marked.Ids.resize(phrases.size());
    for (const TGroup& group : groups_) marked.Ids[group.First] = IdFor(group);
    AddEpubTypes();
    LowerElementNames();
    CloseParagraphsAtBlocks();
    DropUnknownPragmas();
    AddStylesheet();
    MakeUtf8Declared();
    ReplaceDoctype();
    WriteOutReferences();
    marked.Xhtml = Apply();
    return marked;
  }

 private:
  // The given bytes' offset as an offset of the text marked.
  std::size_t TextOffset(std::size_t given) const {
    if (given_offsets_.empty()) return given;
    return static_cast<std::size_t>(std::lower_bound(given_offsets_.begin(), given_offsets_.end(), given) -
                                    given_offsets_.begin());
  }

  void PlacePhrases(const std::vector<TSourceRange>& phrases) {
    for (std::size_t i = 0; i < phrases.size(); ++i) {
      const TSourceRange& source = phrases[i];
      if (source.IsNone() || source.Begin >= source.End || source.End > given_.size()) continue;
      TGroup group{i, {TextOffset(source.Begin), TextOffset(source.End)}, {}};
      group.Place = PlaceOf(group.Text);
      // A phrase whose element would overlap the one before, or that has none, shares that one's.
      while (!groups_.empty() && (!group.Place.Found || Overlaps(group.Place, groups_.back().Place))) {
        const TRange joined{groups_.back().Text.Begin, group.Text.End};
        TPlace place = PlaceOf(joined);
        if (!place.Found) break;
        group = {groups_.back().First, joined, place};
        groups_.pop_back();
      }
      if (group.Place.Found && (groups_.empty() || !Overlaps(group.Place, groups_.back().Place)))
        groups_.push_back(group);
    }
  }

  static bool Overlaps(const TPlace& a, const TPlace& b) { return a.Begin < b.End && b.Begin < a.End; }

  TPlace HostPlace(std::size_t element) const {
    const TOutlineElement& host = outline_.Elements[element];
    return {host.OpenBegin, host.CloseEnd, element, true};
  }

  // A range that is one element (an img, a page break) names it; text gets a span around whole
  // elements of the level that holds both its ends, in the nearest element that can take a span,
  // or else the id of the element whose text it is.
  TPlace PlaceOf(TRange text) const {
    const std::vector<TOutlineElement>& elements = outline_.Elements;
    for (std::size_t at = outline_.FirstFrom(text.Begin, 0, elements.size());
         at < elements.size() && elements[at].OpenBegin == text.Begin; ++at)
      if (elements[at].CloseEnd == text.End) return HostPlace(at);
    const std::size_t first = outline_.Holding(text.Begin);
    const std::size_t last = outline_.Holding(text.End - 1);
    std::size_t level = outline_.CommonAncestor(first, last);
    TPlace place{text.Begin, text.End, kNone, false};
    if (std::size_t child = outline_.ChildOn(level, first); child != kNone && child != level)
      place.Begin = elements[child].OpenBegin;
    if (std::size_t child = outline_.ChildOn(level, last); child != kNone && child != level)
      place.End = elements[child].CloseEnd;
    while (level != kNone) {
      const TOutlineElement& element = elements[level];
      if (TakesSpan(element) && HoldsOnlyPhrasing(level, place)) {
        place.Found = true;
        return place;
      }
      if (element.TextBegin >= text.Begin && element.TextEnd <= text.End) return HostPlace(level);
      place.Begin = element.OpenBegin;
      place.End = element.CloseEnd;
      level = element.Parent;
    }
    return {};
  }

  // Whether the children of `level` that the range covers may all stand inside a span.
  bool HoldsOnlyPhrasing(std::size_t level, const TPlace& place) const {
    const std::vector<TOutlineElement>& elements = outline_.Elements;
    const std::size_t end = elements[level].Last + 1;
    for (std::size_t at = outline_.FirstFrom(place.Begin, level + 1, end); at < end && elements[at].OpenBegin < place.End;
         at = elements[at].Last + 1)
      if (!IsPhrasing(elements[at])) return false;
    return true;
  }

  std::string NewId(std::size_t phrase) {
    std::string id = "frase-" + std::to_string(phrase + 1);
    for (int extra = 2; outline_.Ids.count(id); ++extra) id = "frase-" + std::to_string(phrase + 1) + "-" + std::to_string(extra);
    outline_.Ids.insert(id);
    return id;
  }

  std::string IdFor(const TGroup& group) {
    if (group.Place.Host == kNone) {
      std::string id = NewId(group.First);
      edits_.push_back({group.Place.Begin, 0, "<span id=\"" + id + "\">", kSpanStart});
      edits_.push_back({group.Place.End, 0, "</span>", kSpanEnd});
      return id;
    }
    const TOutlineElement& host = outline_.Elements[group.Place.Host];
    TRange written;
    const bool has_id = WrittenAttribute(text_, host, "id", written);
    if (has_id && written.End > written.Begin) return std::string(text_.substr(written.Begin, written.End - written.Begin));
    std::string id = NewId(group.First);
    if (has_id) edits_.push_back({written.Begin, 0, id, kInPlace});
    else edits_.push_back({AfterTagName(text_, host), 0, " id=\"" + id + "\"", kInPlace});
    return id;
  }

  // The types, and the namespaces the root must declare.
  void AddEpubTypes() {
    bool added = false;
    for (const TOutlineElement& element : outline_.Elements) {
      std::string_view type = WantedEpubType(element);
      if (type.empty() || HasWord(element.EpubType, type)) continue;
      TRange written;
      if (WrittenAttribute(text_, element, "epub:type", written))
        edits_.push_back({written.End, 0, std::string(written.End > written.Begin ? " " : "") + std::string(type), kInPlace});
      else
        edits_.push_back({AfterTagName(text_, element), 0, " epub:type=\"" + std::string(type) + "\"", kInPlace});
      added = true;
    }
    if (outline_.Elements.empty()) return;
    const TOutlineElement& root = outline_.Elements.front();
    TRange written;
    if ((added || outline_.UsesEpubPrefix) && !WrittenAttribute(text_, root, "xmlns:epub", written))
      edits_.push_back({AfterTagName(text_, root), 0, " xmlns:epub=\"" + std::string(kOpsNamespace) + "\"", kInPlace});
    if (!WrittenAttribute(text_, root, "xmlns", written))
      edits_.push_back({AfterTagName(text_, root), 0, " xmlns=\"" + std::string(kXhtmlNamespace) + "\"", kInPlace});
  }

  // XHTML's element names are lower case; SVG's and MathML's keep theirs.
  void LowerElementNames() {
    for (const TOutlineElement& element : outline_.Elements) {
      const std::size_t begin = element.OpenBegin + 1, size = AfterTagName(text_, element) - begin;
      const std::string_view written = text_.substr(begin, size);
      if (element.Foreign || written == element.Name) continue;
      edits_.push_back({begin, size, element.Name, kInPlace});
      if (element.CloseEnd > element.CloseBegin) edits_.push_back({element.CloseBegin + 2, size, element.Name, kInPlace});
    }
  }

  // A paragraph holds only phrasing content: one that holds a block (a rule, a division) ends
  // before it and goes on in a new paragraph after it.
  void CloseParagraphsAtBlocks() {
    for (const TOutlineElement& element : outline_.Elements) {
      if (element.Parent == kNone || IsPhrasing(element) || element.Foreign) continue;
      const TOutlineElement& paragraph = outline_.Elements[element.Parent];
      if (paragraph.Name != "p") continue;
      TRange written;
      const std::string kind = WrittenAttribute(text_, paragraph, "class", written)
                                   ? " class=\"" + std::string(text_.substr(written.Begin, written.End - written.Begin)) + "\""
                                   : "";
      edits_.push_back({element.OpenBegin, 0, "</p>", kParagraphEnd});
      edits_.push_back({element.CloseEnd, 0, "<p" + kind + ">", kParagraphStart});
    }
  }

  // Meta elements whose http-equiv HTML does not know.
  void DropUnknownPragmas() {
    static constexpr std::string_view kPragmas[] = {"content-type", "default-style", "refresh", "x-ua-compatible",
                                                    "content-security-policy"};
    for (const TOutlineElement& element : outline_.Elements) {
      TRange written;
      if (element.Name != "meta" || !WrittenAttribute(text_, element, "http-equiv", written)) continue;
      if (!OneOf(platform::AsciiLower(text_.substr(written.Begin, written.End - written.Begin)), kPragmas))
        edits_.push_back({element.OpenBegin, element.CloseEnd - element.OpenBegin, "", kInPlace});
    }
  }

  void AddStylesheet() {
    if (stylesheet_.empty()) return;
    const std::string link = "<link rel=\"stylesheet\" type=\"text/css\" href=\"" + AttributeText(stylesheet_) + "\"/>";
    for (const TOutlineElement& element : outline_.Elements) {
      if (element.Name != "head") continue;
      if (element.Empty())
        edits_.push_back({element.OpenBegin, element.OpenEnd - element.OpenBegin, "<head>" + link + "</head>", kInPlace});
      else
        edits_.push_back({element.CloseBegin, 0, link, kInPlace});
      return;
    }
    if (!outline_.Elements.empty()) edits_.push_back({outline_.Elements.front().OpenEnd, 0, "<head>" + link + "</head>", kInPlace});
  }

  // The text is UTF-8 now: the declaration says so, and so does any meta element naming a charset.
  void MakeUtf8Declared() {
    if (outline_.Declaration.End > outline_.Declaration.Begin &&
        !outline_.DeclaredEncoding.empty() && platform::AsciiLower(outline_.DeclaredEncoding) != "utf-8")
      edits_.push_back({outline_.Declaration.Begin, outline_.Declaration.End - outline_.Declaration.Begin,
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", kInPlace});
    for (const TOutlineElement& element : outline_.Elements) {
      if (element.Name != "meta") continue;
      TRange written;
      if (WrittenAttribute(text_, element, "charset", written)) {
        ReplaceIfNotUtf8(written, "utf-8");
      } else if (WrittenAttribute(text_, element, "content", written) &&
                 platform::AsciiLower(text_.substr(written.Begin, written.End - written.Begin)).find("charset=") !=
                     std::string::npos) {
        const std::string value = platform::AsciiLower(text_.substr(written.Begin, written.End - written.Begin));
        if (value.find("charset=utf-8") == std::string::npos) edits_.push_back({written.Begin, written.End - written.Begin, "text/html; charset=utf-8", kInPlace});
      }
    }
  }

  void ReplaceIfNotUtf8(TRange value, std::string_view utf8) {
    if (platform::AsciiLower(text_.substr(value.Begin, value.End - value.Begin)) != "utf-8")
      edits_.push_back({value.Begin, value.End - value.Begin, std::string(utf8), kInPlace});
  }

  void ReplaceDoctype() {
    const TRange doctype = outline_.Doctype;
    if (doctype.End > doctype.Begin) edits_.push_back({doctype.Begin, doctype.End - doctype.Begin, "<!DOCTYPE html>", kInPlace});
  }

  // References other than XML's own and character references: a declared entity gives its text,
  // an HTML name its characters as character references, and any other name stays visible.
  void WriteOutReferences() {
    std::size_t verbatim = 0, tag = 0;
    const std::vector<TRange>& kept = outline_.Verbatim;
    const std::vector<TOutlineElement>& elements = outline_.Elements;
    for (std::size_t at = text_.find('&'); at != std::string_view::npos; at = text_.find('&', at + 1)) {
      while (verbatim < kept.size() && kept[verbatim].End <= at) ++verbatim;
      if (verbatim < kept.size() && kept[verbatim].Begin <= at) {
        at = kept[verbatim].End - 1;
        continue;
      }
      while (tag < elements.size() && elements[tag].OpenEnd <= at) ++tag;
      const bool in_tag = tag < elements.size() && elements[tag].OpenBegin <= at;
      std::string replacement;
      const std::size_t end = Reference(text_, at, in_tag, 0, replacement);
      if (end != kNone) edits_.push_back({at, end - at, std::move(replacement), kInPlace});
    }
  }

  // The reference at `amp` written out into `out`; returns where it ends, or kNone when it stays
  // as it is.
  std::size_t Reference(std::string_view text, std::size_t amp, bool in_tag, int depth, std::string& out) {
    const std::size_t semicolon = text.find(';', amp + 1);
    const std::size_t name_end = std::min(semicolon, text.find_first_of("&<\"' \t\r\n", amp + 1));
    if (semicolon == std::string_view::npos || name_end != semicolon || semicolon == amp + 1) {
      out += "&amp;";
      return amp + 1;
    }
    const std::string name(text.substr(amp + 1, semicolon - amp - 1));
    if (name[0] == '#' || name == "lt" || name == "gt" || name == "amp" || name == "quot" || name == "apos")
      return depth == 0 ? kNone : (out += text.substr(amp, semicolon + 1 - amp), semicolon + 1);
    const xml::TEntityDef* entity = outline_.Parser->GeneralEntities.FindNode(name);
    if (entity && depth < static_cast<int>(xml::TXmlParser::MaxEntityDepth) && expanded_ < ExpansionBudget()) {
      expanded_ += entity->Value.size();
      WriteOut(entity->Value, in_tag, depth + 1, out);
    } else if (std::u32string_view characters = HtmlEntityCharacters(name); !characters.empty()) {
      for (char32_t code_point : characters) {
        char reference[16];
        std::snprintf(reference, sizeof reference, "&#x%X;", static_cast<unsigned>(code_point));
        out += reference;
      }
    } else if (!entity) {
      out += "&amp;" + name + ";";
    }
    return semicolon + 1;
  }

  // An entity's replacement text, its own references written out; inside a tag, its quotes
  // and '<' as references.
  void WriteOut(std::string_view value, bool in_tag, int depth, std::string& out) {
    for (std::size_t at = 0; at < value.size();) {
      const char c = value[at];
      if (c == '&') {
        at = Reference(value, at, in_tag, depth, out);
        continue;
      }
      if (in_tag && (c == '"' || c == '\'' || c == '<')) out += c == '"' ? "&quot;" : c == '\'' ? "&apos;" : "&lt;";
      else out += c;
      ++at;
    }
  }

  std::size_t ExpansionBudget() const {
    return std::max(xml::TXmlParser::MinExpansionBudget, xml::TXmlParser::ExpansionBudgetPerDocumentByte * text_.size());
  }

  std::string Apply() {
    // At one offset, what is inserted there comes before what replaces the bytes that follow.
    std::stable_sort(edits_.begin(), edits_.end(), [](const TEdit& a, const TEdit& b) {
      if (a.At != b.At) return a.At < b.At;
      if ((a.Erase > 0) != (b.Erase > 0)) return b.Erase > 0;
      return a.Order < b.Order;
    });
    std::string out;
    out.reserve(text_.size() + text_.size() / 4);
    std::size_t copied = 0;
    for (const TEdit& edit : edits_) {
      if (edit.At < copied) continue;  // inside a part already replaced
      out.append(text_.substr(copied, edit.At - copied));
      out += edit.Text;
      copied = edit.At + edit.Erase;
    }
    out.append(text_.substr(std::min(copied, text_.size())));
    return out;
  }

  std::string_view given_;
  std::string converted_;  // a document in a Latin code page, in UTF-8
  // Of a document marked in another form than given, the given offset of each byte (and of the end).
  std::vector<std::size_t> given_offsets_;
  TXhtmlOutline outline_;
  std::string_view text_;
  std::string_view stylesheet_;
  std::vector<TGroup> groups_;
  std::vector<TEdit> edits_;
  std::size_t expanded_ = 0;
};

}  // namespace

TMarkedDocument MarkPhrases(std::string_view xhtml, const std::vector<TSourceRange>& phrases,
                            std::string_view stylesheet) {
  return TMarker(xhtml, stylesheet).Mark(phrases);
}

}  // namespace talking
