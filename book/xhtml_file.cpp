#include "book/xhtml_file.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

#include "book/lvvars.h"
#include "book/xhtml_scanner.h"
#include "platform/cp1252.h"
#include "xml/codepage.h"

namespace book {

void ConvertXhtmlDocument(TBookRun& run, std::string_view document, TDocumentRole role, std::string& text) {
  constexpr size_t PieceSize = size_t{1} << 16;
  constexpr size_t MaxCarried = 3;  // bytes of a character that the next piece completes

  // The scanner reads the markup in UTF-8 and writes its text in the run's encoding.
  TXhtmlScanner scanner(run, role, text, TTextEncoding::Utf8);
  // Room for the text grows in powers of two, so that documents of similar sizes share it.
  if (text.capacity() < document.size()) text.reserve(std::bit_ceil(document.size()));
  char last_fed = '\n';  // an empty document needs no final line end
  const auto feed_utf8 = [&](const char* data, size_t size) {
    if (size == 0) return;
    scanner.Feed(std::string_view(data, size));
    last_fed = data[size - 1];
  };

  char buffer[PieceSize + MaxCarried];  // on the stack: its memory is already in use
  std::string utf8;                      // a UTF-16 piece written as UTF-8
  xml::TUtf16Order order = xml::TUtf16Order::None;
  size_t carried = 0;
  bool at_start = true;
  for (size_t at = 0;;) {
    const size_t got = std::min(PieceSize, document.size() - at);
    std::memcpy(buffer + carried, document.data() + at, got);
    at += got;
    const size_t size = carried + got;
    const bool at_end = got < PieceSize;
    size_t start = 0;
    if (at_start) {
      order = xml::DetectUtf16(std::string_view(buffer, size), start);
      if (order == xml::TUtf16Order::None && std::string_view(buffer, size).substr(0, 3) == "\xEF\xBB\xBF")
        start = 3;
      at_start = false;
    }
    const std::string_view raw(buffer + start, size - start);
    size_t keep = 0;
    if (order == xml::TUtf16Order::None) {
      keep = at_end ? 0 : platform::IncompleteUtf8Tail(raw);
      feed_utf8(buffer + start, raw.size() - keep);
    } else {
      utf8.clear();
      keep = raw.size() - xml::AppendUtf16AsUtf8(raw, order, utf8);
      feed_utf8(utf8.data(), utf8.size());
    }
    if (at_end) break;
    std::memmove(buffer, buffer + size - keep, keep);
    carried = keep;
  }
  if (last_fed != '\n' && last_fed != '\r') scanner.Feed("\r\n");
  scanner.Finish();
}

}  // namespace book
