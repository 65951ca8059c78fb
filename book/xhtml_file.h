#pragma once
// An XHTML document read from its file piece by piece, decoded and converted by the scanner, so
// memory stays near the size of the text produced.
#include <string>

#include "book/xhtml_scanner.h"

namespace book {

// Reads the file, decodes it into the run's encoding (a leading byte-order mark dropped, UTF-16
// written as UTF-8, a byte that is no UTF-8 and a character Windows-1252 cannot spell become '?',
// a line end after the last line) and converts it as ConvertXhtml does into `text`, whose storage
// is reused; false when the file cannot be read.
bool ConvertXhtmlFile(TBookRun& run, const std::string& path, TDocumentRole role, std::string& text);

}  // namespace book
