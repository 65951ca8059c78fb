// Reading a document once into the byte ranges of its elements.
#include "talking/xhtml_outline.h"

#include <algorithm>

#include "platform/strings.h"
#include "xml/xml_text.h"

namespace talking {
namespace {

// Reads a document once through the pull parser and keeps its elements as a flat list of byte
// ranges. OutlineOf sets up the parser; TOutliner keeps a stack of open elements, where a start
// tag appends an element and closing it fixes its end, its last descendant and the text bounds
// handed to its parent. The lookups rely on the list being in start-tag order, so that an
// element's descendants follow it in one unbroken run up to Last. The other functions judge an
// element by name or scan its start tag in the raw text.
constexpr std::size_t kNone = TOutlineElement::kNone;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\xA0'; }

bool IsNameEnd(char c) { return c == '>' || c == '/' || c == '=' || xml::IsWhite(c); }

std::string_view LocalName(std::string_view name) {
  std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Builds the outline from the parser's parts.
class TOutliner {
 public:
  explicit TOutliner(TXhtmlOutline& outline) : outline_(outline), parser_(*outline.Parser) {}

  void Read() {
    while (parser_.NextPart()) {
      const xml::TXmlParser::TOrigin origin = parser_.PartOrigin();
      // What an entity's replacement text brings has the reference as its origin, which starts
      // with an ampersand, so only parts written in the document itself pass.
      const bool own = origin.Begin < outline_.Text.size() && outline_.Text[origin.Begin] == '<';
      const TRange range{origin.Begin, origin.End};
      switch (parser_.PartKind) {
        case xml::PartXmlDecl:
          if (!own) break;
          outline_.Declaration = range;
          outline_.DeclaredEncoding = parser_.PartAttributes.ValueOf("encoding");
          outline_.Verbatim.push_back(range);
          break;
        case xml::PartDoctype:
          if (own) outline_.Doctype = range;
          [[fallthrough]];
        case xml::PartComment:
        case xml::PartInstruction:
          if (own) outline_.Verbatim.push_back(range);
          break;
        case xml::PartCData:
          if (own) outline_.Verbatim.push_back(range);
          AddText();
          break;
        case xml::PartContent: AddText(); break;
        case xml::PartStartTag:
        case xml::PartEmptyTag: Start(own, range); break;
        case xml::PartEndTag:
          if (own) End(range);
          break;
        default: break;
      }
    }
    while (!open_.empty()) Close(outline_.Text.size(), outline_.Text.size());
  }

 private:
  void Start(bool own, TRange tag) {
    // Ids and epub: attributes are noted before `own` is tested, so elements from entities count
    // here though they get no entry.
    const std::string& id = parser_.PartAttributes.ValueOf("id");
    if (!id.empty()) outline_.Ids.insert(id);
    for (const auto& attribute : parser_.PartAttributes)
      if (attribute->Name.starts_with("epub:")) outline_.UsesEpubPrefix = true;
    if (!own) return;
    TOutlineElement element;
    element.Name = platform::AsciiLower(parser_.PartName);
    element.OpenBegin = tag.Begin;
    element.OpenEnd = element.CloseBegin = element.CloseEnd = tag.End;
    element.Parent = open_.empty() ? kNone : open_.back();
    const std::string_view local = LocalName(element.Name);
    // Passed down from the parent, so a p in a foreignObject of an svg is foreign too.
    element.Foreign = (element.Parent != kNone && outline_.Elements[element.Parent].Foreign) ||
                      local == "svg" || local == "math";
    element.EpubType = parser_.PartAttributes.ValueOf("epub:type");
    element.Role = parser_.PartAttributes.ValueOf("role");
    element.Class = parser_.PartAttributes.ValueOf("class");
    outline_.Elements.push_back(std::move(element));
    open_.push_back(outline_.Elements.size() - 1);
    if (parser_.PartKind == xml::PartEmptyTag) Close(tag.End, tag.End);
  }

  // An end tag closes its element and whatever was left open inside it; a stray one is ignored.
  void End(TRange tag) {
    const std::string name = platform::AsciiLower(parser_.PartName);
    auto match = std::find_if(open_.rbegin(), open_.rend(),
                              [&](std::size_t index) { return outline_.Elements[index].Name == name; });
    if (match == open_.rend()) return;
    while (open_.back() != *match) Close(tag.Begin, tag.Begin);
    // Only the matched element gets the end tag's range. If a p's end tag at 20 to 24 finds a b
    // still open inside, b closes at 20, 20 and p at 20, 24.
    Close(tag.Begin, tag.End);
  }

  void Close(std::size_t begin, std::size_t end) {
    const std::size_t index = open_.back();
    open_.pop_back();
    TOutlineElement& element = outline_.Elements[index];
    element.CloseBegin = begin;
    element.CloseEnd = end;
    // Everything appended since this element's start lies inside it, so the newest index ends its
    // run; with nothing appended, that is the element itself.
    element.Last = outline_.Elements.size() - 1;
    if (element.Parent != kNone) TakeText(outline_.Elements[element.Parent], element.TextBegin, element.TextEnd);
  }

  static void TakeText(TOutlineElement& element, std::size_t begin, std::size_t end) {
    if (begin == kNone) return;
    element.TextBegin = element.TextBegin == kNone ? begin : std::min(element.TextBegin, begin);
    element.TextEnd = std::max(element.TextEnd, end);
  }

  void AddText() {
    if (open_.empty()) return;
    const std::string& text = parser_.PartText;
    std::size_t first = 0, last = text.size();
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    // The trimmed ends are mapped through PartOrigins, which needs one origin per byte, because a
    // character written as a reference is longer in the document than here. With one blank on each
    // side of "oi", bytes 1 and 2 give the range.
    if (first == last || parser_.PartOrigins.size() != text.size()) return;
    TakeText(outline_.Elements[open_.back()], parser_.PartOrigins[first].Begin, parser_.PartOrigins[last - 1].End);
  }

  TXhtmlOutline& outline_;
  xml::TXmlParser& parser_;
  // Indexes, not pointers, because Elements may move its contents as it grows.
  std::vector<std::size_t> open_;
};

}  // namespace

std::size_t TXhtmlOutline::FirstFrom(std::size_t offset, std::size_t from, std::size_t to) const {
  auto first = std::lower_bound(Elements.begin() + static_cast<std::ptrdiff_t>(from),
                                Elements.begin() + static_cast<std::ptrdiff_t>(to), offset,
                                [](const TOutlineElement& element, std::size_t at) { return element.OpenBegin < at; });
  return static_cast<std::size_t>(first - Elements.begin());
}

std::size_t TXhtmlOutline::Holding(std::size_t offset) const {
  // Asking from offset + 1 gives the first element that starts after the offset; the one before
  // it, or an ancestor of that one, is the holder.
  const std::size_t after = FirstFrom(offset + 1, 0, Elements.size());
  if (after == 0) return kNone;
  std::size_t index = after - 1;
  while (index != kNone) {
    const TOutlineElement& element = Elements[index];
    // The places right after the start tag and right before the end tag count as content. An empty
    // element would match just behind its tag, so it is passed over.
    if (!element.Empty() && element.OpenEnd <= offset && offset <= element.CloseBegin) return index;
    index = element.Parent;
  }
  return kNone;
}

// With kNone as ancestor this gives the top-level element. If `element` is the ancestor itself or
// lies outside it, the climb ends in kNone.
std::size_t TXhtmlOutline::ChildOn(std::size_t ancestor, std::size_t element) const {
  while (element != kNone && Elements[element].Parent != ancestor) element = Elements[element].Parent;
  return element;
}

// Climbs from `a` until its run of indexes holds `b`, so the answer may be `a` itself, and kNone
// on either side gives kNone. With element 1 running to 5 and its child 2 to 3, the pair 2 and 4
// gives 1.
std::size_t TXhtmlOutline::CommonAncestor(std::size_t a, std::size_t b) const {
  auto contains = [&](std::size_t outer, std::size_t inner) {
    return outer == kNone || (inner != kNone && outer <= inner && inner <= Elements[outer].Last);
  };
  while (!contains(a, b)) a = Elements[a].Parent;
  return a;
}

TXhtmlOutline OutlineOf(std::string_view xhtml) {
  TXhtmlOutline outline;
  outline.Parser = std::make_unique<xml::TXmlParser>();
  outline.Parser->LoadText(xhtml);
  outline.Parser->NormalizeContent = false;
  outline.Parser->KeepOrigins = true;
  outline.Parser->BeginScan();
  // The outline's offsets count bytes of this text, not of `xhtml`, which differs for a UTF-16
  // document. The parser owns the text and must live as long as the outline; it is held by
  // pointer, so moving the outline leaves it in place.
  outline.Text = outline.Parser->DocumentText();
  TOutliner(outline).Read();
  return outline;
}

// Judged by name alone: a prefixed svg or math root passes, but an svg:path inside it does not.
bool IsPhrasing(const TOutlineElement& element) {
  static constexpr std::string_view kPhrasing[] = {
      "a", "abbr", "acronym", "audio", "b", "bdi", "bdo", "big", "br", "button", "canvas", "cite",
      "code", "data", "datalist", "del", "dfn", "em", "embed", "font", "i", "iframe", "img", "input",
      "ins", "kbd", "label", "map", "mark", "math", "meter", "noscript", "object", "output",
      "picture", "progress", "q", "ruby", "s", "samp", "script", "select", "small", "span",
      "strike", "strong", "sub", "sup", "svg", "template", "textarea", "time", "tt", "u", "var",
      "video", "wbr"};
  return IsOneOf(element.Name, kPhrasing) || element.Name.ends_with(":svg") || element.Name.ends_with(":math");
}

// Names not listed are accepted, unknown ones included, unless they are foreign.
bool TakesSpan(const TOutlineElement& element) {
  static constexpr std::string_view kRefusing[] = {
      "html", "head", "title", "ul", "ol", "menu", "dl", "table", "colgroup", "col", "thead",
      "tbody", "tfoot", "tr", "select", "optgroup", "option", "datalist", "hgroup", "picture",
      "video", "audio", "object", "iframe", "textarea", "script", "style", "template", "br",
      "img", "hr", "input", "wbr", "area", "embed", "source", "track", "param", "meta", "link",
      "base", "epub:switch", "epub:case", "epub:default"};
  return !element.Foreign && !IsOneOf(element.Name, kRefusing);
}

// The name must match exactly, case and prefix included, and the value comes back with its
// references undecoded. For a start tag at 0 reading p id="x", `value` is 7 to 8 and `whole` is 2
// to 9, from the blank to past the quote. When the result is false, neither is set.
bool WrittenAttribute(std::string_view text, const TOutlineElement& element, std::string_view name,
                      TRange& value, TRange* whole) {
  std::size_t at = AfterTagName(text, element);
  const std::size_t end = element.OpenEnd;
  while (at < end) {
    const std::size_t blank = at;
    while (at < end && (xml::IsWhite(text[at]) || text[at] == '/')) ++at;
    const std::size_t name_begin = at;
    while (at < end && !IsNameEnd(text[at])) ++at;
    const std::string_view written = text.substr(name_begin, at - name_begin);
    while (at < end && xml::IsWhite(text[at])) ++at;
    if (at >= end || text[at] != '=') {
      // With no name read, as at the closing bracket, nothing has moved `at`, so this step keeps
      // the loop from standing still.
      if (at == name_begin) ++at;
      continue;
    }
    ++at;
    while (at < end && xml::IsWhite(text[at])) ++at;
    if (at >= end || (text[at] != '"' && text[at] != '\'')) continue;
    // Jumping to the matching quote lets a value hold blanks, equals signs, angle brackets and the
    // other kind of quote.
    const std::size_t close = text.find(text[at], at + 1);
    if (close == std::string_view::npos || close >= end) return false;
    if (written == name) {
      value = {at + 1, close};
      if (whole) *whole = {blank, close + 1};
      return true;
    }
    at = close + 1;
  }
  return false;
}

std::size_t AfterTagName(std::string_view text, const TOutlineElement& element) {
  std::size_t at = element.OpenBegin + 1;
  while (at < element.OpenEnd && !IsNameEnd(text[at])) ++at;
  return at;
}

}  // namespace talking
