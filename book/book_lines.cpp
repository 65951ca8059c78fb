/*
 * Turns text with mixed line ends into CR LF lines for the writer given to the constructor. Both
 * methods share LastWasBlank, so a blank line that opens one text is dropped when the text before
 * it ended with a blank one; calls therefore have to come in output order.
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
  size_t piece_start = 0, piece_end = 0;  // kept text not yet written
  auto write_piece = [&] {
    if (piece_end > piece_start) Write(text.substr(piece_start, piece_end - piece_start));
  };
  // Kept lines that touch extend one piece; a gap left by dropped lines means the piece so far
  // must go out before a new one starts.
  auto keep = [&](size_t from, size_t to) {
    if (from != piece_end) {
      write_piece();
      piece_start = from;
    }
    piece_end = to;
  };
  size_t next_cr = text.find('\r'), next_lf = text.find('\n');
  size_t start = 0;
  while (start < text.size()) {
    // A position found stays valid until start passes it, so a text without CR is searched for it
    // once, not once per line.
    if (next_cr < start) next_cr = text.find('\r', start);
    if (next_lf < start) next_lf = text.find('\n', start);
    const size_t end = std::min(next_cr, next_lf);
    const size_t line_end = end == None ? text.size() : end;
    const bool cr_lf = end != None && end == next_cr && end + 1 == next_lf;
    const size_t next = end == None ? text.size() : end + (cr_lf ? 2 : 1);
    const bool blank = IsBlank(text.substr(start, line_end - start));
    if (blank && LastWasBlank) {  // dropped
      start = next;
      continue;
    }
    LastWasBlank = blank;
    if (cr_lf) {
      keep(start, next);
    } else {  // another line end, or none at the very end: CR LF written after the line
      keep(start, line_end);
      write_piece();
      Write(LineEnd);
      piece_start = piece_end = next;
    }
    start = next;
  }
  write_piece();
}

void TBookLines::AddImageList(const std::vector<TImagem>& images) {
  for (const TImagem& image : images) {
    Write(LineEnd);
    Write(Trim(image.Label) + ": " + Trim(image.Path));
    Write(LineEnd);
    // The label line holds at least a colon, so a blank line that follows is kept.
    LastWasBlank = false;
  }
}

}  // namespace book
