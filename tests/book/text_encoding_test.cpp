// The text file's encoding: Windows-1252 unless the settings ask for UTF-8, which keeps every
// character of the book, its references, its table-of-contents marks and its image list.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "book/lvTrataXml.h"
#include "book/lvtrataHTML.h"
#include "book/lvvars.h"
#include "book/text_encoding.h"
#include "console/settings.h"
#include "platform/read_file.h"
#include "tests/support/folder_book.h"

namespace book {
namespace {

namespace fs = std::filesystem;

// Drives one small book from files on disk to finished text inside a private folder, so that both
// encodings are compared on identical input.
class TextEncoding : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep parallel runs and sibling tests apart; the removal
    // that follows clears what an interrupted run may have left.
    Scratch = fs::temp_directory_path() / ("livraud-encoding-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Scratch);
    fs::create_directories(Scratch / "config");
    ::setenv("AUDIRA_CONFIG", (Scratch / "config").c_str(), 1);
    ::setenv("AUDIRA_SYSTEM", (Scratch / "system").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(Scratch); }

  // A book with a ligature, Greek and Japanese words, references of every kind, a table of
  // contents and an image with a Japanese name, converted with images copied.
  std::string ConvertFixtureBook(TTextEncoding encoding) {
    const fs::path work = Scratch / "LIVRO";
    // The image name is two Japanese characters, written as raw UTF-8 in the manifest and on disk
    // but percent-encoded in the chapter, so both spellings must come out as one name. The chapter
    // opens with a byte-order mark that must not reach the text.
    const std::pair<const char*, const char*> files[] = {
        {"META-INF/container.xml", "<container><rootfile full-path=\"OEBPS/livro.opf\"/></container>"},
        {"OEBPS/livro.opf",
         "<package><manifest>"
         "<item id=\"s\" href=\"sumario.xhtml\" media-type=\"application/xhtml+xml\"/>"
         "<item id=\"c\" href=\"cap.xhtml\" media-type=\"application/xhtml+xml\"/>"
         "<item id=\"f\" href=\"\xE5\x86\x99\xE7\x9C\x9F.png\" media-type=\"image/png\"/>"
         "</manifest><spine><itemref idref=\"s\"/><itemref idref=\"c\"/></spine>"
         "<guide><reference type=\"toc\" href=\"sumario.xhtml\"/></guide></package>"},
        {"OEBPS/sumario.xhtml", "<p><a href=\"cap.xhtml#um\">Cap&iacute;tulo</a></p>"},
        {"OEBPS/cap.xhtml",
         "\xEF\xBB\xBF<h1><a id=\"um\"/>\xE1\xBC\x88\xCF\x81\xCF\x87\xCE\xAE</h1>"
         "<p>\xEF\xAC\x81m, \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E e a\xC3\xA7\xC3\xA3o"
         " &#x3B1;&eacute;&hellip;&#150;&AMP;</p><img src=\"%E5%86%99%E7%9C%9F.png\"/>"},
        {"OEBPS/\xE5\x86\x99\xE7\x9C\x9F.png", "png"}};
    for (const auto& [name, content] : files) {
      fs::create_directories((work / name).parent_path());
      std::ofstream(work / name, std::ios::binary) << content;
    }
    TBookRun run;
    run.Encoding = encoding;
    book_test::OpenFolderAsBook(run, work);
    run.OutputFile = (Scratch / "livro.txt").string();
    run.OutputBase = "LIVRO";
    run.ExtractImages = true;
    // EXPECT is used because ASSERT needs a function that returns void. The order matters: each
    // step works on the run that the one before it filled.
    EXPECT_EQ(ReadContainer(run), TContainerResult::Read);
    EXPECT_TRUE(ReadPackage(run));
    FindTocHref(run);
    EXPECT_TRUE(WriteBookText(run).Written);
    std::string text;
    EXPECT_TRUE(platform::ReadWholeFile(run.OutputFile, text));
    return text;
  }

  fs::path Scratch;
};

TEST_F(TextEncoding, Utf8KeepsEveryCharacterWithoutAByteOrderMark) {
  // Reference 150 is read as a Windows-1252 code and becomes the en dash, E2 80 93, while
  // hexadecimal 3B1 becomes CE B1. Adjacent literals join before the +, so the path follows the
  // whole expected text.
  EXPECT_EQ(ConvertFixtureBook(TTextEncoding::Utf8),
            "\r\nCap\xC3\xADtulo (Local 1) \r\n"
            "\r\n"
            "~ Local 1\r\n"
            "\xE1\xBC\x88\xCF\x81\xCF\x87\xCE\xAE\r\n"
            "\r\n"
            "\xEF\xAC\x81m, \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E e a\xC3\xA7\xC3\xA3o"
            " \xCE\xB1\xC3\xA9\xE2\x80\xA6\xE2\x80\x93&\r\n"
            "~ Imagem 1 \r\n"
            " \r\n"
            "\r\n"
            "~ Imagem 1: " + (Scratch / "IMAGEM_LIVRO" / "\xE5\x86\x99\xE7\x9C\x9F.png").string() + "\r\n");
}

TEST_F(TextEncoding, Windows1252FoldsWhatTheCodePageLacks) {
  // Question marks stand for characters, not bytes: the Greek word has nine bytes but four
  // characters and gives four marks. The ligature is spelled out as fi, while the ellipsis and the
  // dash have codes of their own, 85 and 96.
  EXPECT_EQ(ConvertFixtureBook(TTextEncoding::Windows1252),
            "\r\nCap\xEDtulo (Local 1) \r\n"
            "\r\n"
            "~ Local 1\r\n"
            "????\r\n"
            "\r\n"
            "fim, ??? e a\xE7\xE3o ?\xE9\x85\x96&\r\n"
            "~ Imagem 1 \r\n"
            " \r\n"
            "\r\n"
            "~ Imagem 1: " + (Scratch / "IMAGEM_LIVRO").string() + "/??.png\r\n");
}

TEST_F(TextEncoding, ComesFromTheSettings) {
  const struct {
    const char* Value;
    TTextEncoding Expected;
  } cases[] = {{"UTF-8", TTextEncoding::Utf8},          {"utf-8", TTextEncoding::Utf8},
               {"Utf8", TTextEncoding::Utf8},           {"", TTextEncoding::Windows1252},
               {"WINDOWS-1252", TTextEncoding::Windows1252}, {"UTF-16", TTextEncoding::Windows1252},
               {"latin1", TTextEncoding::Windows1252}};
  for (const auto& c : cases) {
    // The same setting is overwritten on each round and read back at once, so a value remembered
    // from an earlier call would fail the next case. Unknown names and the empty value fall back
    // to Windows-1252.
    console::WriteSuiteSetting("LIVRAUD", "CODIFICACAO", c.Value);
    EXPECT_EQ(TextEncodingSetting(), c.Expected) << c.Value;
  }
}

}  // namespace
}  // namespace book
