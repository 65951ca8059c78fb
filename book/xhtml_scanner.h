#pragma once
// The character scanner that turns one XHTML document, decoded into the run's encoding, into plain
// text for a listening reader: tags vanish or become italic and bold marks, list items, rules and
// line ends; character references and entities (those of XML and HTML and those the document
// declares) become their letters in that encoding; images get a mark (and, when images are
// copied, a place in the run's image list); the targets of the book's contents that the run's
// Targets name for the document (elements by their id) get their "~ Local" marks, page breaks a
// "~ Página" line, and the links of a contents document are collected and show their numbers.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "book/lvvars.h"
#include "book/mathml_text.h"

namespace book {

struct TBookRun;
struct TLocal;

// What a document is to the book's table of contents.
enum class TDocumentRole {
  Plain,
  TableOfContents,  // the guide's: every link is a contents link
  Navigation,       // the navigation document: the links of its toc nav are, those of its page list give pages
  NavigationOnly,   // the same, outside the spine: only the toc nav's text is kept
};

// The state of converting one document into `output`, which it empties first. The text may
// arrive in pieces: every rule that looks past the current character (a CR LF pair, the blanks
// after a line end, a reference up to its ';') keeps its progress here, so the result does not
// depend on where the pieces break. Line ends may be CR LF, LF or CR; each counts as CR LF.
// The text arrives in `input` (a file's UTF-8, or text already in the run's encoding); its text,
// once the markup is read, is written in the run's encoding, so that folding never makes markup.
class TXhtmlScanner {
 public:
  TXhtmlScanner(TBookRun& run, TDocumentRole role, std::string& output, TTextEncoding input);

  void Feed(std::string_view text);
  // Completes the output; a reference still open at the end of the text is kept as written.
  // Outside the spine, a navigation document keeps only the text of its toc nav.
  void Finish();

 private:
  bool Hidden() const { return InStyle || InInternalSubset; }
  void AppendPlain(std::string_view text);
  void AppendToTag(std::string_view text);
  void StartHiddenMarkup(std::string_view end, std::string_view read_so_far);
  size_t ContinueHiddenMarkup(std::string_view text, size_t i);
  void AppendSourceText(std::string_view text);
  void AppendSourceText(std::string_view text, std::string& out) const;
  void SeparateFromPreviousText();
  void ActOnLineEnd();
  void StartEntity();
  size_t ContinueEntity(std::string_view text, size_t i);
  void EndEntity(bool closed);
  void AppendEntityText(bool closed);
  bool AppendReference(std::string_view name, int depth);
  void AppendEntityValue(std::string_view value, int depth);
  void Declare();
  void ActOnTag();
  void CutAtTitleMark();
  bool InContents() const;
  bool InPageList() const;
  void ActOnNav(std::string_view name);
  std::optional<std::string> TagAttribute(std::string_view upper_name) const;
  void OpenLink();
  void CloseLink();
  void MarkTargets(bool page_break);
  bool IsPageBreak() const;
  void StartPageBreak(std::string_view name);
  void EndPageText();
  void AppendPageLine(std::string_view label);
  void ActOnMathTag(std::string_view name, bool self_closing);
  void EndMath();
  void AppendImage();

  TBookRun& Run;
  const TDocumentRole Role;
  const TTextEncoding Input;
  bool InTocNav = false;          // inside the navigation document's <nav epub:type="toc">
  bool InPageListNav = false;     // inside its <nav epub:type="page-list">
  std::optional<size_t> TocNavStart;  // where the toc nav's text starts and ends in the output
  size_t TocNavEnd = 0;
  bool InTag = false;
  bool InPre = false;
  bool InStyle = false;
  bool InInternalSubset = false;  // between "<!DOCTYPE ... [" and its "]>"
  std::string TagText;            // upper-cased
  std::string TagRaw;             // as written
  std::string Attributes;
  char TagQuote = 0;              // the quote of the attribute value the tag is in, if any
  char TagLastChar = 0;           // the tag's last character that is not blank
  std::string_view HiddenMarkupEnd;  // "-->" in a comment, "?>" in a processing instruction
  std::string HiddenMarkupTail;      // its last two characters read
  char PendingSeparator = 0;      // a line end ('\n') or blank that the next text needs
  size_t PendingFrom = 0;         // where the output stood when a pending line end began
  bool SkipBlanks = false;
  bool LastWasCr = false;
  bool InEntity = false;
  std::string EntityName;
  std::vector<std::pair<std::string, std::string>> Declared;  // the document's own entities
  std::string& Output;
  size_t TitleMarkFreeUpTo = 0;  // the output before this holds no title mark
  bool LinkOpen = false;         // a contents or page-list link, from its <a> to its </a>
  bool LinkInContents = false;
  std::string LinkHref;
  size_t LinkTextFrom = 0;
  size_t ContentsLinks = 0;      // contents links closed so far
  std::optional<TMathText> Math;  // the formula being read, from <math> to </math>
  std::string MathAltText;
  std::string PageEndTag;        // the end tag of a page break whose text is its number
  size_t PageTextFrom = 0;
};

// One whole document, already in the run's encoding, as text.
std::string ConvertXhtml(TBookRun& run, std::string_view text, TDocumentRole role);

}  // namespace book
