// Reading the spine documents into a talking book's sections and phrases.
#include "talking/book_structure.h"

#include <algorithm>
#include <memory>

#include "platform/strings.h"
#include "xml/LibXmlParser.h"
#include "xml/codepage.h"

namespace talking {
namespace {

// Elements whose start or end ends the text before them.
bool IsBlock(std::string_view name) {
  static constexpr std::string_view kBlocks[] = {
      "address", "article", "aside", "blockquote", "body", "caption", "dd", "div", "dl", "dt",
      "figcaption", "figure", "footer", "h1", "h2", "h3", "h4", "h5", "h6", "header", "hr",
      "li", "main", "nav", "ol", "p", "pre", "section", "table", "tr", "ul"};
  return std::find(std::begin(kBlocks), std::end(kBlocks), name) != std::end(kBlocks);
}

// Elements whose text is never read.
bool IsHidden(std::string_view name) {
  return name == "head" || name == "script" || name == "style" || name == "template";
}

int HeadingLevel(std::string_view name) {
  if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6') return name[1] - '0';
  return 0;
}

// The semantic words of an element: its epub:type and its role.
bool Says(const xml::TXmlParser& parser, std::string_view word) {
  for (const char* attribute : {"epub:type", "role"}) {
    std::string_view value = parser.PartAttributes.ValueOf(attribute);
    std::size_t at = 0;
    while (at < value.size()) {
      std::size_t end = value.find(' ', at);
      if (end == std::string_view::npos) end = value.size();
      if (value.substr(at, end - at) == word) return true;
      at = end + 1;
    }
  }
  return false;
}

bool IsPageBreak(const xml::TXmlParser& parser) {
  return Says(parser, "pagebreak") || Says(parser, "doc-pagebreak");
}

bool IsNote(const xml::TXmlParser& parser) {
  for (std::string_view word : {"footnote", "endnote", "rearnote", "note", "noteref", "doc-footnote",
                                "doc-endnote", "doc-noteref", "footnotes", "endnotes", "doc-endnotes"})
    if (Says(parser, word)) return true;
  return false;
}

// Lower case, so that "PT-br" and "pt-BR" are one language.
std::string LanguageOf(const xml::TXmlParser& parser, const std::string& inherited) {
  for (const char* attribute : {"xml:lang", "lang"}) {
    const std::string& value = parser.PartAttributes.ValueOf(attribute);
    if (!value.empty()) return platform::AsciiLower(value);
  }
  return inherited;
}

using TOrigin = xml::TXmlParser::TOrigin;

// Stands for a byte the reading adds: the blank of a line break, the "; " between table cells.
constexpr TOrigin kAdded{TSourceRange::kNone, TSourceRange::kNone};

bool IsAdded(const TOrigin& origin) { return origin.Begin == TSourceRange::kNone; }

// Runs of blanks, tabs, line ends and no-break spaces become one blank; none at the ends. With
// `origins` (one per byte of `text`), `packed_origins` gets those of the bytes kept.
std::string Packed(std::string_view text, const TOrigin* origins = nullptr,
                   std::vector<TOrigin>* packed_origins = nullptr) {
  std::string packed;
  bool blank = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\xA0') {
      blank = !packed.empty();
      continue;
    }
    if (blank) {
      packed += ' ';
      if (packed_origins) packed_origins->push_back(kAdded);
    }
    blank = false;
    packed += c;
    if (packed_origins) packed_origins->push_back(origins[i]);
  }
  return packed;
}

// An element as the reading stands inside it.
struct TFrame {
  std::string Name;
  TPhraseKind Kind = TPhraseKind::Text;
  std::string Language;
  bool Hidden = false;
  bool Page = false;
};

}  // namespace

bool IsSkippable(TPhraseKind kind) {
  return kind == TPhraseKind::Page || kind == TPhraseKind::Note || kind == TPhraseKind::Sidebar ||
         kind == TPhraseKind::Image;
}

TStructureReader::TStructureReader(std::vector<TContentsEntry> contents,
                                   TAbbreviations abbreviations, std::string book_language,
                                   std::string book_title)
    : contents_(std::move(contents)),
      abbreviations_(std::move(abbreviations)),
      book_language_(platform::AsciiLower(book_language)),
      book_title_(std::move(book_title)) {
  OpenSection(1, book_title_);
}

void TStructureReader::OpenSection(int level, const std::string& title) {
  book_.Sections.push_back({level, title, {}});
  book_.Sections.back().Phrases.push_back({TPhraseKind::Heading, title, "", true, {}});
}

// Where the bytes [begin, end) of a text came from, without the bytes the reading added at its
// ends: offsets of the parser's text turned into those of the bytes given to ReadDocument.
TSourceRange TStructureReader::SourceOf(const TOrigins& origins, std::size_t begin, std::size_t end) const {
  while (begin < end && IsAdded(origins[begin])) ++begin;
  while (end > begin && IsAdded(origins[end - 1])) --end;
  if (begin == end) return {};
  std::size_t first = origins[begin].Begin, last = origins[end - 1].End;
  if (utf16_offsets_.empty()) return {document_, first, last};
  auto given = [&](std::size_t at) { return utf16_mark_ + utf16_offsets_[std::min(at, utf16_offsets_.size() - 1)]; };
  return {document_, given(first), given(last)};
}

// `origins` holds one origin per byte of `text`.
void TStructureReader::AddPhrases(TPhraseKind kind, const std::string& text, const TOrigins& origins,
                                  bool starts_block) {
  if (text.empty()) return;
  if (target_) {
    OpenSection(target_->Level, target_->Title.empty() ? text : target_->Title);
    target_ = nullptr;
  }
  std::string language = block_language_ == book_language_ ? "" : block_language_;
  std::vector<std::string> sentences = kind == TPhraseKind::Text || kind == TPhraseKind::Note ||
                                               kind == TPhraseKind::Sidebar
                                           ? SplitSentences(text, abbreviations_)
                                           : std::vector<std::string>{text};
  std::size_t at = 0;
  for (std::string& sentence : sentences) {
    const std::size_t begin = text.find(sentence, at);
    at = begin + sentence.size();
    TSourceRange source = SourceOf(origins, begin, at);
    book_.Sections.back().Phrases.push_back({kind, std::move(sentence), language, starts_block, source});
    starts_block = false;
  }
}

// The text gathered since the last block boundary becomes phrases; a heading opens a section.
void TStructureReader::Flush() {
  TOrigins origins;
  std::string text = Packed(block_, block_origins_.data(), &origins);
  block_.clear();
  block_origins_.clear();
  if (heading_level_ == 0 || text.empty()) {
    AddPhrases(block_kind_, text, origins, true);
    return;
  }
  int level = target_ ? target_->Level : heading_level_;
  target_ = nullptr;
  OpenSection(level, text);
  TPhrase& heading = book_.Sections.back().Phrases.back();
  heading.Language = block_language_ == book_language_ ? "" : block_language_;
  heading.Source = SourceOf(origins, 0, origins.size());
}

// An element with an id that the contents points at: the next heading, or the next text under
// the entry's title, opens its section.
void TStructureReader::StartTarget(const std::string& name, const std::string& id) {
  for (const TContentsEntry& entry : contents_)
    if (entry.Document == name && entry.Fragment == id) {
      Flush();
      target_ = &entry;
      return;
    }
}

void TStructureReader::ReadDocument(const std::string& name, std::string_view xhtml) {
  xml::TXmlParser parser;
  parser.LoadText(xhtml, name);
  parser.NormalizeContent = false;
  parser.KeepOrigins = true;
  parser.BeginScan();
  ++document_;
  std::size_t mark = 0;
  utf16_mark_ = 0;
  utf16_offsets_.clear();
  if (xml::DetectUtf16(xhtml, mark) != xml::TUtf16Order::None) {
    utf16_mark_ = mark;
    utf16_offsets_ = xml::Utf16OffsetsOf(parser.DocumentText());
  }
  std::vector<TFrame> frames{{"", TPhraseKind::Text, book_language_, false, false}};
  std::string page_label;
  bool page_from_text = false;  // the page number is the break's text, not its title
  std::size_t page_begin = 0;
  // A phrase that is one element as a whole: each of its bytes comes from all of the element.
  auto whole = [](const std::string& text, TOrigin element) { return TOrigins(text.size(), element); };
  block_.clear();
  block_origins_.clear();
  heading_level_ = 0;
  StartTarget(name, "");

  auto start = [&](bool empty) {
    const TFrame parent = frames.back();
    TFrame frame{platform::AsciiLower(parser.PartName), parent.Kind, LanguageOf(parser, parent.Language),
                 parent.Hidden, parent.Page};
    frame.Hidden = frame.Hidden || IsHidden(frame.Name);
    if (frame.Hidden) {
      if (!empty) frames.push_back(frame);
      return;
    }
    const std::string& id = parser.PartAttributes.ValueOf("id");
    if (!id.empty()) StartTarget(name, id);
    bool note = IsNote(parser), aside = frame.Name == "aside";
    if (IsPageBreak(parser)) {
      Flush();
      frame.Page = true;
      page_label = parser.PartAttributes.ValueOf("title");
      if (page_label.empty()) page_label = parser.PartAttributes.ValueOf("aria-label");
      page_from_text = page_label.empty();
      page_begin = parser.PartOrigin().Begin;
    } else if (note || aside) {
      if (!IsBlock(frame.Name) && !aside) {
        frame.Kind = TPhraseKind::Note;  // a reference mark stays inside its sentence
      } else {
        Flush();
        frame.Kind = note ? TPhraseKind::Note : TPhraseKind::Sidebar;
      }
    } else if (IsBlock(frame.Name)) {
      Flush();
      if (HeadingLevel(frame.Name)) heading_level_ = HeadingLevel(frame.Name);
    } else if (frame.Name == "td" || frame.Name == "th") {
      if (!Packed(block_).empty()) {
        block_ += "; ";
        block_origins_.resize(block_.size(), kAdded);
      }
    } else if (frame.Name == "br") {
      block_ += ' ';
      block_origins_.push_back(kAdded);
    } else if (frame.Name == "img") {
      Flush();
      std::string alt = Packed(parser.PartAttributes.ValueOf("alt"));
      std::string description = "Imagem: " + alt;
      if (!alt.empty()) AddPhrases(TPhraseKind::Image, description, whole(description, parser.PartOrigin()), true);
    }
    block_kind_ = frame.Kind == TPhraseKind::Note && !IsBlock(frame.Name) ? block_kind_ : frame.Kind;
    block_language_ = frame.Language;
    bool page_starts = frame.Page && !parent.Page;
    if (!empty) frames.push_back(std::move(frame));
    else if (page_starts) {
      std::string label = Packed(page_label);
      AddPhrases(TPhraseKind::Page, label, whole(label, parser.PartOrigin()), true);
    }
  };

  auto end = [&]() {
    if (frames.size() < 2) return;
    TFrame frame = std::move(frames.back());
    frames.pop_back();
    if (frame.Hidden) return;
    const TFrame& parent = frames.back();
    if (frame.Page && !parent.Page) {
      std::string label = Packed(page_label);
      AddPhrases(TPhraseKind::Page, label, whole(label, {page_begin, parser.PartOrigin().End}), true);
      page_label.clear();
    } else if (IsBlock(frame.Name) || frame.Kind != parent.Kind) {
      if (IsBlock(frame.Name) || frame.Name == "aside") Flush();
      if (HeadingLevel(frame.Name)) heading_level_ = 0;
    }
    block_kind_ = parent.Kind;
    block_language_ = parent.Language;
  };

  while (parser.NextPart()) {
    switch (parser.PartKind) {
      case xml::PartStartTag: start(false); break;
      case xml::PartEmptyTag: start(true); break;
      case xml::PartEndTag: end(); break;
      case xml::PartContent:
      case xml::PartCData:
        if (frames.back().Hidden) break;
        if (!frames.back().Page) {
          block_ += parser.PartText;
          block_origins_.insert(block_origins_.end(), parser.PartOrigins.begin(), parser.PartOrigins.end());
        } else if (page_from_text) page_label += parser.PartText;
        break;
      default: break;
    }
  }
  Flush();
  heading_level_ = 0;
}

TBookStructure TStructureReader::Finish() {
  Flush();
  int previous = 0;
  for (TSection& section : book_.Sections) {
    section.Level = std::clamp(section.Level, 1, previous + 1);
    previous = section.Level;
  }
  return std::move(book_);
}

}  // namespace talking
