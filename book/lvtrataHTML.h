#pragma once
// The book's text: every spine document is decoded, turned into plain text by a character
// scanner and joined into one Windows-1252 file with CR LF line ends. The text carries markers
// for a listening reader: italic and bold marks, list items, rules, images and numbered marks at
// the places the table of contents points to.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace book {

struct THtmlEntity {
  std::string_view Name;         // first letter in the case of the accented letter, the rest upper case
  std::string_view Replacement;  // Windows-1252
};

inline constexpr int HtmlEntityCount = 49;
extern const THtmlEntity HtmlEntities[HtmlEntityCount];

// One decoded document as text. Line ends may be CR LF, LF or CR; each counts as CR LF. The table
// of contents records the targets (Locals) that the documents after it mark.
std::string ConvertXhtml(std::string_view text, bool isTableOfContents);

// Reads an XHTML file piece by piece, decodes it (a leading byte-order mark dropped, UTF-8 into
// Windows-1252 with '?' for what the code page cannot hold, a line end after the last line) and
// converts it as ConvertXhtml does into `text`, whose storage is reused; false when the file
// cannot be read.
bool ConvertXhtmlFile(const std::string& path, bool isTableOfContents, std::string& text);

// Index of the last entry of Locals whose Id occurs in the attribute text, or -1.
int FindLocal(const std::string& attributes);

// Whether the guide names this href as the cover (the cover document is left out of the text).
bool IsCoverDocument(const std::string& href);

// The lines of the book's text as they are written out: every line ends in CR LF, and a run of
// blank lines (lines of characters with codes of 32 or less) keeps only its first line. The bytes
// go to `write` in pieces; lines that already end in CR LF and follow each other go in one piece.
class TBookLines {
 public:
  using TWriter = std::function<void(std::string_view)>;
  explicit TBookLines(TWriter write) : Write(std::move(write)) {}

  // Adds the lines of a text whose lines end in CR LF, LF or CR; a line end at the very end
  // starts no further line.
  void AddText(std::string_view text);

  // Adds, for every image, an empty line and "<label>: <path of its copy>".
  void AddImageList();

 private:
  TWriter Write;
  bool LastWasBlank = false;  // the first line is always kept
};

struct TBookTextReport {
  bool Written = false;                      // OutputFile now holds the new text
  std::vector<std::string> UnreadDocuments;  // hrefs of spine documents that could not be read
};

// Converts the spine in reading order and replaces OutputFile with the text. Documents that cannot
// be read are left out and listed in the report; the rest of the book is still converted.
TBookTextReport WriteBookText();

}  // namespace book
