#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "book/lvtrataHTML.h"
#include "package_model_reset.h"

namespace book {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The fixture book's model as the package reading leaves it, with the text going to a fresh folder.
class BookText : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetBookModel();
    Output = fs::temp_directory_path() / ("livraud-text-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(Output);
    fs::create_directories(Output);
    WorkFolder = LIVRAUD_SOURCE_DIR "/tests/fixtures/book/livro";
    OpfPath = WorkFolder + "/OEBPS/content.opf";
    OutputFile = (Output / "livro.txt").string();
    OutputBase = "LIVRO";
    Items = {{"Text/capa.xhtml", "capa", "application/xhtml+xml"},
             {"Text/sumario.xhtml", "sumario", "application/xhtml+xml"},
             {"text/CAP1.XHTML", "cap1", "application/xhtml+xml"},
             {"Text/cap%202.xhtml", "cap2", "application/xhtml+xml"},
             {"Text/falta.xhtml", "falta", "application/xhtml+xml"},
             {"../../segredo.xhtml", "fora", "application/xhtml+xml"}};
    ItemRefs = {{"0", "capa"}, {"1", "sumario"}, {"2", "CAP1"}, {"3", "cap2"}, {"4", "falta"}, {"5", "fora"}};
    References = {{"Text/capa.xhtml", "Capa", "cover"}, {"Text/sumario.xhtml#inicio", "Sumario", "toc"}};
    TocHref = "Text/sumario.xhtml";
  }
  void TearDown() override { fs::remove_all(Output); }

  fs::path Output;
};

TEST_F(BookText, WritesTheSpineWithMarksAndTheImageList) {
  ExtractImages = true;
  std::ofstream(OutputFile) << "texto antigo, mais longo que o novo ... ... ... ... ... ... ... ... ... ... ... ... "
                               "... ... ... ... ... ... ... ... ... ... ... ... ... ... ... ... ... ... ... ... ... ...";
  TBookTextReport report = WriteBookText();

  EXPECT_TRUE(report.Written);
  EXPECT_EQ(report.UnreadDocuments, (std::vector<std::string>{"Text/falta.xhtml", "../../segredo.xhtml"}));
  const std::string expected =
      "      \r\n"
      "Sum\xE1rio\r\n"
      " \r\n"
      "Cap\xEDtulo 1 \r\n"
      "Cap\xEDtulo 2   \r\n"
      " \r\n"
      "~ Local 1\r\n"
      "Cap\xEDtulo 1\r\n"
      " \r\n"
      "Era uma \r\n"
      "  <II> vez\r\n"
      " <FI>    disse. \r\n"
      "\r\n"
      "~ Imagem 1 \r\n"
      "  \r\n"
      "~ Local 2\r\n"
      "Cap\xEDtulo 2\r\n"
      "\r\n"
      "Fim.Sem quebra\r\n"
      "\r\n"
      "Com quebra \r\n"
      "\r\n"
      "~ Imagem 1: " + Output.string() + "/IMAGEM_LIVRO/FIG1.PNG\r\n";
  EXPECT_EQ(ReadBytes(OutputFile), expected);
  EXPECT_EQ(std::distance(fs::directory_iterator(Output), fs::directory_iterator()), 1) << "temporary file left";
}

TEST_F(BookText, WithoutImagesMarksThemByTheirAltTextAndListsNothing) {
  TocHref = "";  // no table of contents: no targets and no target marks
  WriteBookText();
  const std::string text = ReadBytes(OutputFile);
  EXPECT_NE(text.find("\r\n ~ Imagem FIGURA UM  \r\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("~ Local"), std::string::npos);
  EXPECT_EQ(text.find(": "), std::string::npos);
  EXPECT_TRUE(Locals.empty());
}

TEST_F(BookText, ReportsAnOutputThatCannotBeWritten) {
  OutputFile = (Output / "nao-existe" / "livro.txt").string();
  EXPECT_FALSE(WriteBookText().Written);
  EXPECT_FALSE(fs::exists(OutputFile));
}

TEST_F(BookText, AnEmptySpineGivesAnEmptyFile) {
  ItemRefs.clear();
  EXPECT_TRUE(WriteBookText().Written);
  EXPECT_EQ(ReadBytes(OutputFile), "");
}

}  // namespace
}  // namespace book
