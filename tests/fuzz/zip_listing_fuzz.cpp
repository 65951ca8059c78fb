// The book's archive as the conversion opens it: the checks of its directory, then every file
// it names inflated and checked.
#include <cstdint>
#include <limits>
#include <string>

#include "book/book_archive.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  book::TArchiveFault fault = book::TArchiveFault::None;
  constexpr std::uint64_t kLimit = 64 * 1024 * 1024;
  const auto archive =
      book::TBookArchive::Open(fuzz::WriteScratchFile("livro.epub", fuzz::AsText(data, size)), kLimit, fault);
  if (!archive) return 0;
  std::string bytes;
  for (std::size_t entry = 0; entry < archive->Entries(); ++entry) archive->Read(entry, bytes);
  return 0;
}
