#include "book/xhtml_file.h"

#include <cstring>

#include "platform/cp1252.h"
#include "platform/read_file.h"
#include "platform/unicode_fold.h"
#include "xml/codepage.h"

namespace book {

bool ReadXhtmlText(const std::string& path, TTextEncoding encoding, const std::function<void(std::string&&)>& take) {
  constexpr size_t PieceSize = size_t{1} << 16;
  constexpr size_t MaxCarried = 3;  // bytes of a character that the next piece completes
  platform::TReadOnlyFile file(path);
  if (!file.IsOpen()) return false;

  std::string decoded;
  // Decodes complete UTF-8 text into the text file's encoding and hands it on. A piece where the
  // fast decoding meets a character the code page lacks is decoded again, folding those characters.
  const auto takeUtf8 = [&](const char* data, size_t size) {
    if (size == 0) return;
    if (encoding == TTextEncoding::Utf8) {
      decoded.assign(data, size);
      platform::ReplaceMalformedUtf8(decoded.data(), size);
    } else {
      decoded.resize(size);
      bool unmapped = false;
      decoded.resize(platform::Utf8ToCp1252Into(data, size, decoded.data(), '?', &unmapped));
      if (unmapped) {
        decoded.clear();
        platform::AppendFoldedUtf8(std::string_view(data, size), decoded);
      }
    }
    take(std::move(decoded));
  };

  char buffer[PieceSize + MaxCarried];
  std::string utf8;  // a UTF-16 piece written as UTF-8
  xml::TUtf16Order order = xml::TUtf16Order::None;
  size_t carried = 0;
  bool atStart = true;
  for (;;) {
    const std::ptrdiff_t got = file.Read(buffer + carried, PieceSize);
    if (got < 0) return false;
    const size_t size = carried + static_cast<size_t>(got);
    const bool atEnd = static_cast<size_t>(got) < PieceSize;
    size_t start = 0;
    if (atStart) {
      order = xml::DetectUtf16(std::string_view(buffer, size), start);
      if (order == xml::TUtf16Order::None && std::string_view(buffer, size).substr(0, 3) == "\xEF\xBB\xBF")
        start = 3;
      atStart = false;
    }
    const std::string_view raw(buffer + start, size - start);
    size_t keep = 0;
    if (order == xml::TUtf16Order::None) {
      keep = atEnd ? 0 : platform::IncompleteUtf8Tail(raw);
      takeUtf8(raw.data(), raw.size() - keep);
    } else {
      utf8.clear();
      keep = raw.size() - xml::AppendUtf16AsUtf8(raw, order, utf8);
      takeUtf8(utf8.data(), utf8.size());
    }
    if (atEnd) return true;
    std::memmove(buffer, buffer + size - keep, keep);
    carried = keep;
  }
}

void TXhtmlConversion::Feed(std::string_view piece) {
  if (piece.empty()) return;
  Scanner.Feed(piece);
  LastFed = piece.back();
}

void TXhtmlConversion::Finish() {
  if (LastFed != '\n' && LastFed != '\r') Scanner.Feed("\r\n");
  Scanner.Finish();
}

bool ConvertXhtmlFile(TBookRun& run, const std::string& path, TDocumentRole role, std::string& text) {
  TXhtmlConversion conversion(run, role, text);
  if (!ReadXhtmlText(path, run.Encoding, [&](std::string&& piece) { conversion.Feed(piece); })) return false;
  conversion.Finish();
  return true;
}

}  // namespace book
