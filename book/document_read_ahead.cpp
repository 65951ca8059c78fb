/*
 * A reader thread fills a bounded queue with text pieces while NextDocument empties it. One End
 * piece follows each path, even an empty or unreadable one, which keeps the calls of NextDocument
 * in step with the paths.
 */
#include "book/document_read_ahead.h"

#include <utility>

#include "book/xhtml_file.h"

namespace book {

namespace {

constexpr size_t PiecesAhead = 8;

}  // namespace

TDocumentReadAhead::TDocumentReadAhead(std::vector<std::string> paths, TTextEncoding encoding)
    : Pieces(PiecesAhead), Reader([this, paths = std::move(paths), encoding] {
        for (const std::string& path : paths) {
          const bool read = !path.empty() && ReadXhtmlText(path, encoding, [this](std::string&& text) {
            Pieces.Push({std::move(text)});
          });
          Pieces.Push({{}, true, read});
        }
        Pieces.Close();
      }) {}

TDocumentReadAhead::~TDocumentReadAhead() {
  // Close must precede join: nothing pops any more, and the reader may be held up by a full queue.
  Pieces.Close();
  Reader.join();
}

bool TDocumentReadAhead::NextDocument(const std::function<void(std::string&&)>& take) {
  while (std::optional<TPiece> piece = Pieces.Pop()) {
    if (piece->End) return piece->Read;
    take(std::move(piece->Text));
  }
  return false;
}

}  // namespace book
