// The talking book's readers of a book's documents: a spine document read into sections and
// phrases, the contents' nesting of an NCX and of a navigation document, the package metadata.
#include <cstdint>

#include "talking/book_contents.h"
#include "talking/book_structure.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::AsText(data, size);
  talking::TStructureReader reader({{"a.xhtml", "x", 2, "X"}}, {"sr"}, "pt-br", "Livro");
  reader.ReadDocument("a.xhtml", text);
  reader.Finish();
  talking::ReadNcxContents(text);
  talking::ReadNavContents(text);
  talking::ReadPackageMetadata(text);
  return 0;
}
