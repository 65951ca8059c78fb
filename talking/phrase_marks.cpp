// Marking a document's phrases: each phrase finds the element that can hold it, and the new
// document is the old one's bytes with the spans and ids inserted, made an EPUB 3 one.
#include "talking/phrase_marks.h"

#include <algorithm>

#include "platform/cp1252.h"
#include "platform/strings.h"
#include "talking/content_document.h"
#include "talking/xhtml_edits.h"
#include "talking/xhtml_outline.h"
#include "xml/codepage.h"

namespace talking {
namespace {

constexpr std::size_t kNone = TOutlineElement::kNone;

// Encodings read as Windows-1252, which is theirs or holds theirs.
bool IsLatin(std::string_view declared) {
  static constexpr std::string_view kLatin[] = {"iso-8859-1", "latin1", "l1", "windows-1252", "cp1252", "iso_8859-1"};
  return IsOneOf(platform::AsciiLower(declared), kLatin);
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
    AddContentDocumentEdits(outline_, stylesheet_, edits_);
    marked.Xhtml = ApplyEdits(text_, std::move(edits_));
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

  std::string_view given_;
  std::string converted_;  // a document in a Latin code page, in UTF-8
  // Of a document marked in another form than given, the given offset of each byte (and of the end).
  std::vector<std::size_t> given_offsets_;
  TXhtmlOutline outline_;
  std::string_view text_;
  std::string_view stylesheet_;
  std::vector<TGroup> groups_;
  std::vector<TEdit> edits_;
};

}  // namespace

TMarkedDocument MarkPhrases(std::string_view xhtml, const std::vector<TSourceRange>& phrases,
                            std::string_view stylesheet) {
  return TMarker(xhtml, stylesheet).Mark(phrases);
}

}  // namespace talking
