#pragma once
// An XHTML document read from its file piece by piece, decoded and converted by the scanner, so
// memory stays near the size of the text produced.
#include <functional>
#include <string>
#include <string_view>

#include "book/lvvars.h"
#include "book/xhtml_scanner.h"

namespace book {

// Reads the file and hands its text to `take` piece by piece, decoded into `encoding`: a leading
// byte-order mark dropped, UTF-16 read as well as UTF-8, a byte that is no UTF-8 and a character
// Windows-1252 cannot spell become '?'. `take` may keep a piece by moving it away. False when the
// file cannot be read, possibly after some pieces.
bool ReadXhtmlText(const std::string& path, TTextEncoding encoding, const std::function<void(std::string&&)>& take);

// Converts decoded text given piece by piece as ConvertXhtml does into `text`, whose storage is
// reused, with a line end after the last line.
class TXhtmlConversion {
 public:
  TXhtmlConversion(TBookRun& run, TDocumentRole role, std::string& text) : Scanner(run, role, text) {}
  void Feed(std::string_view piece);
  void Finish();

 private:
  TXhtmlScanner Scanner;
  char LastFed = '\n';  // an empty document needs no final line end
};

// Reads the file and converts it; false when the file cannot be read.
bool ConvertXhtmlFile(TBookRun& run, const std::string& path, TDocumentRole role, std::string& text);

}  // namespace book
