/*
 * Checks how a reference written inside a book is turned into a file of the unpacked work folder.
 * Each lookup goes through Found, which gives the result relative to the work folder, or "(none)",
 * so the tables compare the spelling on disk with the spelling asked for. Lookups run on the
 * fixture book or on a small folder built by the test. The last tests cover hrefs that start from
 * the package document's folder, and the percent decoding by itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "book/bookfiles.h"
#include "book/lvvars.h"

namespace book {
namespace {

namespace fs = std::filesystem;

const std::string FixtureBook = LIVRAUD_SOURCE_DIR "/tests/fixtures/book/livro";

// A work folder made for one test, removed afterwards.
class TemporaryFolder {
 public:
  // Must be built inside a running test, because current_test_info() is null elsewhere. Whatever
  // is already at the path is deleted first.
  TemporaryFolder() {
    Path = fs::temp_directory_path() / ("livraud-book-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Path);
    fs::create_directories(Path);
  }
  // Runs also when a failed ASSERT leaves the test early. remove_all deletes symbolic links
  // themselves and does not follow them.
  ~TemporaryFolder() { fs::remove_all(Path); }
  void Write(const fs::path& relative, const std::string& content) const {
    fs::create_directories((Path / relative).parent_path());
    std::ofstream(Path / relative, std::ios::binary) << content;
  }
  fs::path Path;
};

std::string Found(const std::string& workFolder, const std::string& reference) {
  auto path = FindBookFile(workFolder, reference);
  // The work folder is made canonical because the path found has its links resolved; otherwise a
  // temporary folder reached through a link would give a wrong relative path.
  return path ? fs::path(*path).lexically_relative(fs::canonical(workFolder)).string() : "(none)";
}

// The expected name is the one on disk, whatever case, backslashes or dot segments the reference
// uses. Percent escapes are decoded before the climb above the work folder is checked, so %2E%2E
// is refused just like "..". A folder is not a result.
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
  for (const auto& c : cases) EXPECT_EQ(Found(FixtureBook, c.Reference), c.Expected) << c.Reference;
}

TEST(BookFiles, FindsNamesInAnyScriptAndAccentedOnesWithoutRegardToCase) {
  TemporaryFolder work;
  work.Write("Text/Cap\xC3\xADtulo.xhtml", "x");
  work.Write("xhtml/\xE4\xB8\x80.xhtml", "x");
  EXPECT_EQ(Found(work.Path, "Text/Cap\xC3\xADtulo.xhtml"), "Text/Cap\xC3\xADtulo.xhtml");
  // C3 8D is the capital of C3 AD in UTF-8, so the comparison ignores case for accented letters
  // too, not just for ASCII.
  EXPECT_EQ(Found(work.Path, "TEXT/CAP\xC3\x8DTULO.XHTML"), "Text/Cap\xC3\xADtulo.xhtml");
  EXPECT_EQ(Found(work.Path, "Text/Cap%C3%ADtulo.xhtml"), "Text/Cap\xC3\xADtulo.xhtml");
  EXPECT_EQ(Found(work.Path, "Text/Cap\xEDtulo.xhtml"), "(none)");  // a Windows-1252 byte names nothing
  EXPECT_EQ(Found(work.Path, "XHTML/\xE4\xB8\x80.xhtml"), "xhtml/\xE4\xB8\x80.xhtml");
  EXPECT_EQ(Found(work.Path, "xhtml/%E4%B8%80.XHTML"), "xhtml/\xE4\xB8\x80.xhtml");
}

TEST(BookFiles, RefusesSymbolicLinksThatLeaveTheWorkFolder) {
  TemporaryFolder outside;
  outside.Write("segredo.xhtml", "segredo");
  TemporaryFolder work;
  work.Write("OEBPS/dentro.xhtml", "dentro");
  fs::create_directory_symlink(outside.Path, work.Path / "OEBPS" / "pasta");
  fs::create_symlink(outside.Path / "segredo.xhtml", work.Path / "OEBPS" / "atalho.xhtml");
  fs::create_symlink(work.Path / "OEBPS" / "dentro.xhtml", work.Path / "OEBPS" / "interno.xhtml");
  fs::create_directory_symlink(work.Path / "OEBPS", work.Path / "mesma");
  fs::create_directory_symlink(outside.Path, work.Path / "mesma" / "saida");

  EXPECT_EQ(Found(work.Path, "OEBPS/pasta/segredo.xhtml"), "(none)");
  EXPECT_EQ(Found(work.Path, "oebps/PASTA/SEGREDO.XHTML"), "(none)");
  EXPECT_EQ(Found(work.Path, "OEBPS/atalho.xhtml"), "(none)");
  // A link inside the work folder is followed, and the result names its target, not the link.
  EXPECT_EQ(Found(work.Path, "OEBPS/interno.xhtml"), "OEBPS/dentro.xhtml");
  EXPECT_EQ(Found(work.Path, "mesma/interno.xhtml"), "OEBPS/dentro.xhtml");
  EXPECT_EQ(Found(work.Path, "MESMA/SAIDA/segredo.xhtml"), "(none)");
}

TEST(BookFiles, ResolvesManifestHrefsFromThePackageDocumentsFolder) {
  TBookRun run;
  run.WorkFolder = FixtureBook;
  // The lookup needs only these two fields, and hrefs start from the folder of OpfPath.
  run.OpfPath = run.WorkFolder + "/OEBPS/content.opf";
  auto path = FindManifestFile(run, "Images/FIG1.png");
  ASSERT_TRUE(path);
  EXPECT_EQ(fs::path(*path).filename(), "fig1.png");
  // From OEBPS the first .. reaches the work folder, the second leaves META-INF and the third
  // climbs out, so it is refused. The next href climbs one level only and stays inside.
  EXPECT_FALSE(FindManifestFile(run, "../META-INF/../../segredo.xhtml"));
  EXPECT_TRUE(FindManifestFile(run, "../META-INF/container.xml"));
}

TEST(BookFiles, PercentDecode) {
  // Hex digits may be in lower case. An escape that is malformed, %zz, or cut short, %4, is kept
  // as it stands.
  EXPECT_EQ(PercentDecode("a%20b%2fc%zz%4"), "a b/c%zz%4");
}

}  // namespace
}  // namespace book
