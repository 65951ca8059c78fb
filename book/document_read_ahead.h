#pragma once
// The documents of a book read and decoded on a second thread, a few pieces ahead of their
// conversion, so that reading and decoding the text overlaps scanning it.
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "book/lvvars.h"
#include "platform/bounded_queue.h"

namespace book {

class TDocumentReadAhead {
 public:
  // Starts reading the files at `paths` in their order; an empty path is a document not found.
  TDocumentReadAhead(std::vector<std::string> paths, TTextEncoding encoding);
  TDocumentReadAhead(const TDocumentReadAhead&) = delete;
  TDocumentReadAhead& operator=(const TDocumentReadAhead&) = delete;
  // Stops reading, dropping what is still unread.
  ~TDocumentReadAhead();

  // Hands the pieces of the next document to `take` as ReadXhtmlText does; false when that
  // document could not be read (or when there is none left).
  bool NextDocument(const std::function<void(std::string&&)>& take);

 private:
  // A piece of a document's text, or the end of the document and whether all of it was read.
  struct TPiece {
    std::string Text;
    bool End = false;
    bool Read = false;
  };

  platform::TBoundedQueue<TPiece> Pieces;
  std::thread Reader;
};

}  // namespace book
