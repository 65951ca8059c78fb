#pragma once
// The book's text: every spine document is decoded, turned into plain text by a character
// scanner and joined into one Windows-1252 file with CR LF line ends. The text carries markers
// for a listening reader: italic and bold marks, list items, rules, images and numbered marks at
// the places the table of contents points to.
#include <string>
#include <string_view>
#include <vector>

namespace book {

struct THtmlEntity {
  const char* Name;         // first letter in the case of the accented letter, the rest upper case
  const char* Replacement;  // Windows-1252
};

inline constexpr int HtmlEntityCount = 49;
extern const THtmlEntity HtmlEntities[HtmlEntityCount];

// An XHTML file's bytes as the scanner reads them: a leading byte-order mark dropped, UTF-8 decoded
// into Windows-1252 ('?' for what the code page cannot hold) and CR LF after every line.
std::string DecodeXhtml(std::string bytes);

// One decoded document as text. The table of contents records the targets (Locals) that the
// documents after it mark.
std::string ConvertXhtml(const std::string& text, bool isTableOfContents);

// Index of the last entry of Locals whose Id occurs in the attribute text, or -1.
int FindLocal(const std::string& attributes);

// Whether the guide names this href as the cover (the cover document is left out of the text).
bool IsCoverDocument(const std::string& href);

// Shrinks every run of blank lines to its first line.
void CollapseBlankLines(std::vector<std::string>& lines);

// Adds, for every image, an empty line and "<label>: <path of its copy>".
void AppendImageList(std::vector<std::string>& lines);

struct TBookTextReport {
  bool Written = false;                      // OutputFile now holds the new text
  std::vector<std::string> UnreadDocuments;  // hrefs of spine documents that could not be read
};

// Converts the spine in reading order and replaces OutputFile with the text. Documents that cannot
// be read are left out and listed in the report; the rest of the book is still converted.
TBookTextReport WriteBookText();

}  // namespace book
