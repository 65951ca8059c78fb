#pragma once
// What a talking book reads, in the order it reads it: sections that begin at a heading (levels
// 1 to 6 from the contents and the documents' headings), each a list of phrases (one sentence,
// a page number, an image's description) that a player can show and skip to. Text is
// Windows-1252.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "talking/sentences.h"
#include "xml/LibXmlParser.h"

namespace talking {

enum class TPhraseKind {
  Heading,  // the section's title, its first phrase
  Text,
  Page,     // a page number of the printed book
  Note,     // footnote, endnote or a note's reference mark: a reader may skip them
  Sidebar,  // an aside that is not a note
  Image,    // "Imagem: " and the image's description
};

// Where a phrase lies in the document it was read from: the document's number in the order
// ReadDocument was called (from 0), and the bytes [Begin, End) of exactly what was given to
// ReadDocument. A sentence or heading spans its text, from its first character to its last
// (a reference counts whole); an image's description spans its img tag, and a page number its
// page break's element, start tag to end tag. A phrase not read from a document's text (the
// book's title opening the first section, a title taken from the contents) has none.
struct TSourceRange {
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t Document = kNone;
  std::size_t Begin = 0, End = 0;
  bool IsNone() const { return Document == kNone; }
  bool operator==(const TSourceRange&) const = default;
};

struct TPhrase {
  TPhraseKind Kind = TPhraseKind::Text;
  std::string Text;
  std::string Language;    // empty when it is the book's
  bool StartsBlock = false;  // first phrase of a paragraph, list item, table row ...
  TSourceRange Source;
};

struct TSection {
  int Level = 1;
  std::string Title;
  std::vector<TPhrase> Phrases;  // the first is the heading
};

// An entry of the book's contents: the document it points at (a spine document's name), the
// element's id (empty for the document's start), its nesting level from 1 and its text.
struct TContentsEntry {
  std::string Document, Fragment;
  int Level = 1;
  std::string Title;
};

struct TBookStructure {
  std::vector<TSection> Sections;
};

// Phrases that a reader may turn off in a player, and the name players know them by.
bool IsSkippable(TPhraseKind kind);

// Reads the spine documents one after the other into sections, the first of them the book's
// title, holding whatever comes before the first heading.
class TStructureReader {
 public:
  TStructureReader(std::vector<TContentsEntry> contents, TAbbreviations abbreviations,
                   std::string book_language, std::string book_title);
  // The document's XHTML, as it is in the book; `name` as the contents entries name it. Each
  // call reads the next document: the first is document 0 of the phrases' source ranges.
  void ReadDocument(const std::string& name, std::string_view xhtml);
  // The sections, levels made to step down one at a time from 1.
  TBookStructure Finish();

 private:
  struct TPending;
  using TOrigins = std::vector<xml::TXmlParser::TOrigin>;  // one per byte of a text
  void Flush();
  void AddPhrases(TPhraseKind kind, const std::string& text, const TOrigins& origins, bool starts_block);
  TSourceRange SourceOf(const TOrigins& origins, std::size_t begin, std::size_t end) const;
  void OpenSection(int level, const std::string& title);
  void StartTarget(const std::string& name, const std::string& id);

  std::vector<TContentsEntry> contents_;
  TAbbreviations abbreviations_;
  std::string book_language_, book_title_;
  TBookStructure book_;

  // The document being read.
  std::size_t document_ = TSourceRange::kNone;
  std::vector<std::size_t> utf16_offsets_;  // of a UTF-16 document: its bytes for the parser's
  std::size_t utf16_mark_ = 0;
  std::string block_;                   // text of the block so far
  TOrigins block_origins_;
  TPhraseKind block_kind_ = TPhraseKind::Text;
  std::string block_language_;
  const TContentsEntry* target_ = nullptr;  // the contents entry whose heading is still to come
  int heading_level_ = 0;                   // inside h1..h6
};

}  // namespace talking
