// One XHTML document turned into text, as a table of contents and as a navigation document
// (recording targets), then as a chapter marked with the targets recorded; images are given places
// in the run.
#include <cstdint>

#include "book/lvvars.h"
#include "book/xhtml_scanner.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  book::TBookRun run;
  run.OutputFile = (fuzz::ScratchFolder() / "LIVRO.txt").string();
  run.OutputBase = "LIVRO";
  run.ExtractImages = size > 0 && data[0] % 2 == 1;
  for (book::TDocumentRole role : {book::TDocumentRole::TableOfContents, book::TDocumentRole::Navigation,
                                   book::TDocumentRole::Plain})
    book::ConvertXhtml(run, fuzz::AsText(data, size), role);
  return 0;
}
