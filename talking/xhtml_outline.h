#pragma once
// A document's elements as byte ranges of its text: where each start and end tag lies, which
// element holds which, where its text begins and ends; and the parts that are no markup to
// touch (comments, instructions, CDATA sections, the declarations). Elements an entity's
// replacement text brings are not in it: they lie inside the reference.
#include <cstddef>
#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "xml/LibXmlParser.h"

namespace talking {

struct TOutlineElement {
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::string Name;                          // lower case, prefix kept
  std::size_t OpenBegin = 0, OpenEnd = 0;    // the start tag, or the empty-element tag
  std::size_t CloseBegin = 0, CloseEnd = 0;  // the end tag; both OpenEnd for an empty element
  std::size_t Parent = kNone;
  std::size_t Last = 0;                      // its last descendant; itself when it has none
  std::size_t TextBegin = kNone, TextEnd = 0;  // from its first non-blank character to its last
  bool Foreign = false;                      // SVG or MathML, or inside them
  std::string EpubType, Role, Class;
  bool Empty() const { return CloseBegin == OpenEnd && CloseEnd == OpenEnd; }
};

struct TRange {
  std::size_t Begin = 0, End = 0;
};

struct TXhtmlOutline {
  // The parser that read the document: its text (UTF-8 when it was UTF-16) and declarations.
  std::unique_ptr<xml::TXmlParser> Parser;
  std::string_view Text;
  std::vector<TOutlineElement> Elements;  // in document order
  std::vector<TRange> Verbatim;           // in document order
  TRange Declaration, Doctype;            // empty when absent
  std::string DeclaredEncoding;           // as the XML declaration writes it
  std::unordered_set<std::string> Ids;    // every id, those of entities' elements too
  bool UsesEpubPrefix = false;            // an epub: attribute somewhere

  // The first of the elements [from, to) that starts at the offset or after it; `to` when none.
  std::size_t FirstFrom(std::size_t offset, std::size_t from, std::size_t to) const;
  // The element whose content holds the offset, or kNone for the document's top.
  std::size_t Holding(std::size_t offset) const;
  // The child of `ancestor` on the way to `element` (which lies inside it or is it).
  std::size_t ChildOn(std::size_t ancestor, std::size_t element) const;
  std::size_t CommonAncestor(std::size_t a, std::size_t b) const;
};

TXhtmlOutline OutlineOf(std::string_view xhtml);

template <std::size_t N>
bool IsOneOf(std::string_view name, const std::string_view (&names)[N]) {
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// Elements a span may hold: phrasing content (and the old inline elements books still use).
bool IsPhrasing(const TOutlineElement& element);
// Elements a span may stand in.
bool TakesSpan(const TOutlineElement& element);

// The value of a start tag's attribute as the document writes it; false when the tag lacks it.
// `whole` gets the attribute with the blanks before it.
bool WrittenAttribute(std::string_view text, const TOutlineElement& element, std::string_view name,
                      TRange& value, TRange* whole = nullptr);
// Where a start tag's name ends, the place for a new attribute.
std::size_t AfterTagName(std::string_view text, const TOutlineElement& element);

}  // namespace talking
