#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "book/book_names.h"
#include "book/bookfiles.h"
#include "book/lvvars.h"
#include "tests/support/folder_book.h"

namespace book {
namespace {

namespace fs = std::filesystem;

const std::string FixtureBook = LIVRAUD_SOURCE_DIR "/tests/fixtures/book/livro";

std::string ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The names of an archive, entry by entry.
class TNames {
 public:
  explicit TNames(std::vector<std::string> names) : List(std::move(names)) {
    for (size_t i = 0; i < List.size(); ++i) Names.Add(List[i], i);
  }
  // The name of the entry the reference finds, or "(none)".
  std::string Found(const std::string& reference) const {
    const std::optional<size_t> entry = Names.Find(reference);
    return entry ? List[*entry] : "(none)";
  }

 private:
  std::vector<std::string> List;
  TBookNames Names;
};

// The fixture book's files as its archive would name them.
TNames FixtureNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(FixtureBook))
    if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), FixtureBook).generic_string());
  std::sort(names.begin(), names.end());
  return TNames(names);
}

TEST(BookFiles, FindsHrefsTheWayAReaderThatIgnoresCaseWould) {
  const struct {
    const char* Reference;
    const char* Expected;
  } cases[] = {
      {"OEBPS/Text/cap1.xhtml", "OEBPS/Text/cap1.xhtml"},
      {"oebps/text/CAP1.XHTML", "OEBPS/Text/cap1.xhtml"},
      {"OEBPS/Text/cap%202.xhtml", "OEBPS/Text/cap 2.xhtml"},
      {"OEBPS/TEXT/Cap%202.XHTML", "OEBPS/Text/cap 2.xhtml"},
      {"OEBPS\\Text\\cap1.xhtml", "OEBPS/Text/cap1.xhtml"},
      {"/OEBPS//./Text/../Text/cap1.xhtml", "OEBPS/Text/cap1.xhtml"},
      {"OEBPS/Text/falta.xhtml", "(none)"},
      {"OEBPS/Text", "(none)"},
      {"", "(none)"},
      {"../segredo.xhtml", "(none)"},
      {"%2E%2E/segredo.xhtml", "(none)"},
      {"OEBPS/../../segredo.xhtml", "(none)"},
      {"OEBPS%2F..%2F..%2Fsegredo.xhtml", "(none)"},
  };
  const TNames names = FixtureNames();
  for (const auto& c : cases) EXPECT_EQ(names.Found(c.Reference), c.Expected) << c.Reference;
}

TEST(BookFiles, FindsNamesInAnyScriptAndAccentedOnesWithoutRegardToCase) {
  const TNames names({"Text/Cap\xC3\xADtulo.xhtml", "xhtml/\xE4\xB8\x80.xhtml"});
  EXPECT_EQ(names.Found("Text/Cap\xC3\xADtulo.xhtml"), "Text/Cap\xC3\xADtulo.xhtml");
  EXPECT_EQ(names.Found("TEXT/CAP\xC3\x8DTULO.XHTML"), "Text/Cap\xC3\xADtulo.xhtml");
  EXPECT_EQ(names.Found("Text/Cap%C3%ADtulo.xhtml"), "Text/Cap\xC3\xADtulo.xhtml");
  EXPECT_EQ(names.Found("Text/Cap\xEDtulo.xhtml"), "(none)");  // a Windows-1252 byte names nothing
  EXPECT_EQ(names.Found("XHTML/\xE4\xB8\x80.xhtml"), "xhtml/\xE4\xB8\x80.xhtml");
  EXPECT_EQ(names.Found("xhtml/%E4%B8%80.XHTML"), "xhtml/\xE4\xB8\x80.xhtml");
}

// Entry names as packers write them: folders of their own or only implied, names given twice,
// letter-case twins, a folder and a file of one name.
TEST(BookFiles, ArchiveNamesMakeFoldersAndFiles) {
  const std::vector<std::string> list = {"OEBPS/", "OEBPS/Text/", "OEBPS/a.xhtml", "OEBPS/a.xhtml", "./OEBPS//b.xhtml",
                                         "Caixa/B.xhtml", "Caixa/b.xhtml", "caixa/c.xhtml"};
  const TNames names(list);
  const struct {
    const char* Reference;
    size_t Entry;  // into the list above; 99 for none
  } cases[] = {
      {"OEBPS/a.xhtml", 3},      // the later of two entries of one name
      {"OEBPS/b.xhtml", 4},      {"oebps/B.XHTML", 4},
      {"Caixa/b.xhtml", 6},      {"CAIXA/b.xhtml", 6},  // the first folder in byte order: "Caixa"
      {"caixa/c.xhtml", 7},      {"CAIXA/C.xhtml", 99},
      {"OEBPS/Text", 99},        {"OEBPS", 99},
      {"OEBPS/Text/../a.xhtml", 3}, {"../OEBPS/a.xhtml", 99},
  };
  for (const auto& c : cases)
    EXPECT_EQ(names.Found(c.Reference), c.Entry == 99 ? "(none)" : list[c.Entry]) << c.Reference;
}

TEST(BookFiles, ResolvesManifestHrefsFromThePackageDocumentsFolder) {
  TBookRun run;
  book_test::OpenFolderAsBook(run, FixtureBook);
  run.OpfPath = "OEBPS/content.opf";
  std::string bytes;
  ASSERT_TRUE(ReadManifestFile(run, "Images/FIG1.png", bytes));
  EXPECT_EQ(bytes, ReadBytes(FixtureBook + "/OEBPS/Images/fig1.png"));
  EXPECT_FALSE(FindManifestFile(run, "../META-INF/../../segredo.xhtml"));
  EXPECT_TRUE(FindManifestFile(run, "../META-INF/container.xml"));
}

}  // namespace
}  // namespace book
