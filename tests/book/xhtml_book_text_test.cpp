/*
 * Converts whole books with WriteBookText and checks three results together: the bytes of the text
 * file, the report returned and what is left in the output folder. The fixture fills a run by hand
 * with a spine, items and references, and a test then changes only the part it is about before
 * converting. The spine names items by id, and the items lead to the documents, some of which
 * cannot be read on purpose. The cover check at the end stands apart and needs no run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "book/lvtrataHTML.h"
#include "book/lvvars.h"
#include "tests/support/folder_book.h"

namespace book {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps CR LF as written. A file that cannot be opened gives an empty string, so a
// missing output fails the comparisons instead of stopping the test.
std::string ReadBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The fixture book's model as the package reading leaves it, with the text going to a fresh folder.
class BookText : public ::testing::Test {
 protected:
  void SetUp() override {
    Output = fs::temp_directory_path() / ("livraud-text-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(Output);
    fs::create_directories(Output);
    book_test::OpenFolderAsBook(Run, LIVRAUD_SOURCE_DIR "/tests/fixtures/book/livro");
    Run.OpfPath = "OEBPS/content.opf";
    Run.OutputFile = (Output / "livro.txt").string();
    Run.OutputBase = "LIVRO";
    // The hrefs test the lookup: one is in another letter case, one is percent-encoded, one has no
    // document and one climbs out of the book. The last two must end up in the unread list.
    Run.Items = {{"Text/capa.xhtml", "capa", "application/xhtml+xml", ""},
                 {"Text/sumario.xhtml", "sumario", "application/xhtml+xml", ""},
                 {"text/CAP1.XHTML", "cap1", "application/xhtml+xml", ""},
                 {"Text/cap%202.xhtml", "cap2", "application/xhtml+xml", ""},
                 {"Text/falta.xhtml", "falta", "application/xhtml+xml", ""},
                 {"../../segredo.xhtml", "fora", "application/xhtml+xml", ""}};
    // CAP1 is written in capitals while the item's id is cap1; the chapter is still expected in
    // the text, so ids match without regard to case.
    Run.ItemRefs = {{"0", "capa"}, {"1", "sumario"}, {"2", "CAP1"}, {"3", "cap2"}, {"4", "falta"}, {"5", "fora"}};
    Run.References = {{"Text/capa.xhtml", "Capa", "cover"}, {"Text/sumario.xhtml#inicio", "Sumario", "toc"}};
    Run.TocHref = "Text/sumario.xhtml";
  }
  void TearDown() override { fs::remove_all(Output); }

  TBookRun Run;
  fs::path Output;
};

TEST_F(BookText, WritesTheSpineWithMarksAndTheImageList) {
  Run.ExtractImages = true;
  // An output already there must be replaced as a whole, with none of its old text left.
  std::ofstream(Run.OutputFile) << "texto antigo, mais longo que o novo ... ... ... ... ... ... ... ... ... ... ... ... "
                               "... ... ... ... ... ... ... ... ... ... ... ... ... ... ... ... ... ... ... ... ... ...";
  TBookTextReport report = WriteBookText(Run);

  EXPECT_TRUE(report.Written);
  // Unread documents are listed by href in spine order, and they do not keep the rest from being
  // written.
  EXPECT_EQ(report.UnreadDocuments, (std::vector<std::string>{"Text/falta.xhtml", "../../segredo.xhtml"}));
  // Numbers tie the parts together: the contents entry ending in (Local 2) leads to the mark ~
  // Local 2, and ~ Imagem 1 in the text returns in the closing list with its path.
  const std::string expected =
      "      \r\n"
      "Sum\xE1rio\r\n"
      " \r\n"
      "Cap\xEDtulo 1 (Local 1) \r\n"
      "Cap\xEDtulo 2 (Local 2)   \r\n"
      " \r\n"
      "~ Local 1\r\n"
      "Cap\xEDtulo 1\r\n"
      " \r\n"
      "Era uma \r\n"
      "  <II> vez\r\n"
      " <FI>   \x97 disse. \r\n"
      "\r\n"
      "~ Imagem 1 \r\n"
      "  \r\n"
      "~ Local 2\r\n"
      "Cap\xEDtulo 2\r\n"
      "\r\n"
      "Fim.\r\n"
      "\r\n"
      "Sem quebra\r\n"
      "\r\n"
      "Com quebra \r\n"
      "\r\n"
      "~ Imagem 1: " + Output.string() + "/IMAGEM_LIVRO/Fig1.PNG\r\n";
  EXPECT_EQ(ReadBytes(Run.OutputFile), expected);
  // A count of one also shows that writing the text only names the image folder and does not
  // create it.
  EXPECT_EQ(std::distance(fs::directory_iterator(Output), fs::directory_iterator()), 1) << "temporary file left";
}

TEST_F(BookText, WithoutImagesMarksThemByTheirAltTextAndListsNothing) {
  Run.TocHref = "";  // no table of contents: no targets and no target marks
  WriteBookText(Run);
  const std::string text = ReadBytes(Run.OutputFile);
  EXPECT_NE(text.find("\r\n ~ Imagem FIGURA UM  \r\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("~ Local"), std::string::npos);
  // A colon followed by a blank appears only in image list entries such as ~ Imagem 1: path, so
  // its absence proves there is no list.
  EXPECT_EQ(text.find(": "), std::string::npos);
  EXPECT_TRUE(Run.Locals.empty());
}

TEST_F(BookText, ReportsAnOutputThatCannotBeWritten) {
  Run.OutputFile = (Output / "nao-existe" / "livro.txt").string();
  EXPECT_FALSE(WriteBookText(Run).Written);
  EXPECT_FALSE(fs::exists(Run.OutputFile));
}

TEST_F(BookText, LongDocumentsAroundAMissingOneComeWholeAndInOrder) {
  // Documents of most of a megabyte each, read in many pieces and written in many blocks.
  const fs::path book = Output / "livro";
  Run.OpfPath = "content.opf";
  Run.TocHref = "";
  Run.References.clear();
  fs::create_directories(book);
  std::vector<std::string> expected;
  for (const std::string name : {"um", "dois"}) {
    std::ofstream document(book / (name + ".xhtml"), std::ios::binary);
    document << "<html><body>";
    for (int i = 0; i < 60000; ++i) {
      expected.push_back(name + " " + std::to_string(i));
      document << "<p>" << expected.back() << "</p>\n";
    }
    document << "</body></html>";
  }
  // Opening must come before the removal: the conversion then has to work from what the run
  // already holds, not from the folder.
  book_test::OpenFolderAsBook(Run, book);
  fs::remove_all(book);
  Run.Items = {{"um.xhtml", "um", "application/xhtml+xml", ""},
               {"falta.xhtml", "falta", "application/xhtml+xml", ""},
               {"dois.xhtml", "dois", "application/xhtml+xml", ""}};
  Run.ItemRefs = {{"0", "um"}, {"1", "falta"}, {"2", "dois"}};

  const TBookTextReport report = WriteBookText(Run);
  EXPECT_TRUE(report.Written);
  EXPECT_EQ(report.UnreadDocuments, std::vector<std::string>{"falta.xhtml"});
  std::vector<std::string> lines;
  // Splitting at LF leaves the CR on each line, so it is trimmed with the blanks, and lines left
  // empty are skipped. What remains must be 120000 lines, um 0 to um 59999 and then dois 0 to dois
  // 59999.
  std::istringstream text(ReadBytes(Run.OutputFile));
  for (std::string line; std::getline(text, line);) {
    const size_t start = line.find_first_not_of(" \r"), end = line.find_last_not_of(" \r");
    if (start != std::string::npos) lines.push_back(line.substr(start, end - start + 1));
  }
  EXPECT_EQ(lines, expected);
}

TEST_F(BookText, ABookWithoutTextLeavesAnExistingOutputUntouched) {
  Run.Items.push_back({"Text/vazio.xhtml", "vazio", "application/xhtml+xml", ""});
  // The two flags tell failures apart: NoDocument when nothing in the spine could be read, NoText
  // when a document was read but gave no text. The id nada has no item at all, while falta has an
  // item without a document.
  const struct {
    const char* What;
    std::vector<TItemRef> Spine;
    bool NoDocument, NoText;
  } cases[] = {
      {"an empty spine", {}, true, false},
      {"every document missing", {{"0", "falta"}, {"1", "fora"}, {"2", "nada"}}, true, false},
      {"documents without text", {{"0", "vazio"}, {"1", "falta"}}, false, true},
  };
  for (const auto& c : cases) {
    std::ofstream(Run.OutputFile, std::ios::binary) << "texto antigo";
    Run.ItemRefs = c.Spine;
    const TBookTextReport report = WriteBookText(Run);
    EXPECT_EQ(report.NoDocument, c.NoDocument) << c.What;
    EXPECT_EQ(report.NoText, c.NoText) << c.What;
    EXPECT_FALSE(report.Written) << c.What;
    EXPECT_EQ(ReadBytes(Run.OutputFile), "texto antigo") << c.What;
    EXPECT_EQ(std::distance(fs::directory_iterator(Output), fs::directory_iterator()), 1) << c.What;
  }
}

// Both the type and the href are compared with their letter case: Cover is not cover, and text/ is
// not Text/.
TEST(CoverDocument, IsTheGuidesCoverReferenceExactly) {
  const std::vector<TReference> references = {{"Text/capa.xhtml", "Capa", "Cover"},
                                              {"Text/rosto.xhtml", "Rosto", "cover"}};
  EXPECT_FALSE(IsCoverDocument(references, "Text/capa.xhtml"));
  EXPECT_TRUE(IsCoverDocument(references, "Text/rosto.xhtml"));
  EXPECT_FALSE(IsCoverDocument(references, "text/rosto.xhtml"));
}

}  // namespace
}  // namespace book
