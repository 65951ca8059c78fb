#pragma once
// An XHTML document's bytes decoded and converted by the scanner piece by piece, so that the
// decoded copy stays small.
#include <string>
#include <string_view>

#include "book/xhtml_scanner.h"

namespace book {

// Decodes the document into the run's encoding (a leading byte-order mark dropped, UTF-16
// written as UTF-8, a byte that is no UTF-8 and a character Windows-1252 cannot spell become '?',
// a line end after the last line) and converts it as ConvertXhtml does into `text`, whose storage
// is reused.
void ConvertXhtmlDocument(TBookRun& run, std::string_view document, TDocumentRole role, std::string& text);

}  // namespace book
