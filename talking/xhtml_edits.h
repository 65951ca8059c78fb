#pragma once
// Changes to a document's text at known offsets, applied in one pass.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace talking {

// A change to the document's text: `erase` bytes at `at` replaced by `text`. Of the insertions at
// one offset, what ends comes before what begins: a span's end, a paragraph's end, a paragraph's
// start, a span's.
enum TOrder { kSpanEnd, kParagraphEnd, kInPlace, kParagraphStart, kSpanStart };

struct TEdit {
  std::size_t At = 0, Erase = 0;
  std::string Text;
  TOrder Order = kInPlace;
};

// The text with every edit made. Of several edits at one offset, the insertions come before what
// replaces the bytes that follow; an edit inside bytes already replaced is dropped.
std::string ApplyEdits(std::string_view text, std::vector<TEdit> edits);

}  // namespace talking
