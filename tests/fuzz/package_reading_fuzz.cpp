// The package reading steps (container, package document, guide, NCX) on a small book of which
// one document is the input: its first byte chooses which one, the rest is its text.
#include <cstdint>
#include <filesystem>
#include <string>

#include "book/lvTrataXml.h"
#include "book/lvvars.h"
#include "platform/read_file.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/folder_book.h"

namespace {

namespace fs = std::filesystem;

const char* const kDocuments[] = {"META-INF/container.xml", "OEBPS/content.opf", "OEBPS/toc.ncx"};

const fs::path& WorkFolder() {
  static const fs::path folder = [] {
    fs::path work = fuzz::ScratchFolder() / "LIVRO";
    fs::copy(std::string(LIVRAUD_SOURCE_DIR) + "/tests/fixtures/book/livro", work, fs::copy_options::recursive);
    return work;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const fs::path document = WorkFolder() / kDocuments[data[0] % std::size(kDocuments)];
  std::string original;
  if (!platform::ReadWholeFile(document.string(), original)) std::abort();
  fuzz::WriteScratchFile(fs::relative(document, fuzz::ScratchFolder()).string(), fuzz::AsText(data + 1, size - 1));

  book::TBookRun run;
  book_test::OpenFolderAsBook(run, WorkFolder());
  if (book::ReadContainer(run) == book::TContainerResult::Read && book::ReadPackage(run)) {
    book::FindTocHref(run);
    book::ReadNcx(run);
  }
  fuzz::WriteScratchFile(fs::relative(document, fuzz::ScratchFolder()).string(), original);
  return 0;
}
