// A spine document marked for EPUB 3 with the phrases the talking book's reader finds in it, and
// with ranges of its bytes that no reading gives (the input's first bytes tell them).
#include <cstdint>

#include "talking/book_structure.h"
#include "talking/phrase_marks.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::AsText(data, size);
  talking::TStructureReader reader({}, {"sr"}, "pt-br", "Livro");
  reader.ReadDocument("a.xhtml", text);
  std::vector<talking::TSourceRange> ranges;
  for (const talking::TSection& section : reader.Finish().Sections)
    for (const talking::TPhrase& phrase : section.Phrases) ranges.push_back(phrase.Source);
  for (std::size_t at = 0; at + 1 < size && at < 16; at += 2) ranges.push_back({0, data[at], data[at] + data[at + 1] % 64u});
  talking::MarkPhrases(text, ranges, "estilo.css");
  return 0;
}
