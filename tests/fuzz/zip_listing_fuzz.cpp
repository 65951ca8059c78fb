// The check of a zip archive's central directory made before anything is extracted.
#include <cstdint>

#include "book/zip_directory.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  book::SummarizeArchive(fuzz::WriteScratchFile("livro.epub", fuzz::AsText(data, size)));
  return 0;
}
