/*
 * Makes one pass over a text, cutting it at the nearest CR or LF and marking stretches to write
 * instead of copying lines. LastWasBlank carries over from call to call, so a blank run spanning
 * two texts still keeps one line.
 */
#include "book/book_lines.h"

#include <algorithm>

#include "book/lvvars.h"

namespace book {

namespace {

constexpr std::string_view LineEnd = "\r\n";

bool IsBlank(std::string_view line) {
  for (char c : line)
    if (static_cast<unsigned char>(c) > 32) return false;
  return true;
}

}  // namespace

void TBookLines::AddText(std::string_view text) {
  constexpr size_t None = std::string_view::npos;
  size_t pieceStart = 0, pieceEnd = 0;  // kept text not yet written
  auto writePiece = [&] {
    if (pieceEnd > pieceStart) Write(text.substr(pieceStart, pieceEnd - pieceStart));
  };
  // Extends the waiting piece when the line touches it, else writes that piece and starts another.
  // In "a\r\n\r\n\r\nb\r\n" the third line is dropped, so b begins at 7 while the piece ends at 5:
  // bytes 0 to 4 go out first.
  auto keep = [&](size_t from, size_t to) {
    if (from != pieceEnd) {
      writePiece();
      pieceStart = from;
    }
    pieceEnd = to;
  };
  size_t nextCr = text.find('\r'), nextLf = text.find('\n');
  size_t start = 0;
  while (start < text.size()) {
    // Each position is searched again only once passed; npos is never below start, so a missing
    // character is looked for once.
    if (nextCr < start) nextCr = text.find('\r', start);
    if (nextLf < start) nextLf = text.find('\n', start);
    const size_t end = std::min(nextCr, nextLf);
    const size_t lineEnd = end == None ? text.size() : end;
    const bool crLf = end != None && end == nextCr && end + 1 == nextLf;
    const size_t next = end == None ? text.size() : end + (crLf ? 2 : 1);
    const bool blank = IsBlank(text.substr(start, lineEnd - start));
    if (blank && LastWasBlank) {  // dropped
      start = next;
      continue;
    }
    LastWasBlank = blank;
    if (crLf) {
      keep(start, next);
    } else {  // another line end, or none at the very end: CR LF written after the line
      keep(start, lineEnd);
      writePiece();
      Write(LineEnd);
      pieceStart = pieceEnd = next;
    }
    start = next;
  }
  writePiece();
}

void TBookLines::AddImageList(const std::vector<TImagem>& images) {
  for (const TImagem& image : images) {
    Write(LineEnd);
    Write(Trim(image.Label) + ": " + Trim(image.Path));
    Write(LineEnd);
    LastWasBlank = false;
  }
}

}  // namespace book
