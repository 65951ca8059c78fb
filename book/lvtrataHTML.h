#pragma once
// The book's text: every spine document in reading order is converted into plain text and the
// texts are joined into one file in the run's encoding with CR LF line ends, followed by the list
// of images when images are copied.
#include <string>
#include <vector>

namespace book {

struct TBookRun;
struct TReference;

// Whether the guide names this href as the cover (the cover document is left out of the text).
bool IsCoverDocument(const std::vector<TReference>& references, const std::string& href);

struct TBookTextReport {
  bool Written = false;                      // OutputFile now holds the new text
  bool NoDocument = false;                   // no spine document could be read; OutputFile is left as it was
  bool NoText = false;                       // the spine documents gave no text; OutputFile is left as it was
  std::vector<std::string> UnreadDocuments;  // hrefs of spine documents that could not be read
};

// Converts the spine in reading order and replaces OutputFile with the text. Documents that cannot
// be found are left out and listed in the report; the rest of the book is still converted. A
// damaged archive stops the conversion: OutputFile is left as it was and the archive's Fault
// tells why. A
// navigation document (NavHref) that the spine leaves out gives its table of contents first.
TBookTextReport WriteBookText(TBookRun& run);

}  // namespace book
