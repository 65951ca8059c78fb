#pragma once
// The lines of the book's text as they are written out: every line ends in CR LF, and a run of
// blank lines (lines of characters with codes of 32 or less) keeps only its first line, also
// across documents.
#include <functional>
#include <string_view>
#include <vector>

namespace book {

struct TImagem;

// The bytes go to `write` in pieces; lines that already end in CR LF and follow each other go in
// one piece.
class TBookLines {
 public:
  using TWriter = std::function<void(std::string_view)>;
  explicit TBookLines(TWriter write) : Write(std::move(write)) {}

  // Adds the lines of a text whose lines end in CR LF, LF or CR; a line end at the very end
  // starts no further line.
  void AddText(std::string_view text);

  // Adds, for every image, an empty line and "<label>: <path of its copy>".
  void AddImageList(const std::vector<TImagem>& images);

 private:
  TWriter Write;
  bool LastWasBlank = false;  // the first line is always kept
};

}  // namespace book
