#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "book/lvtrataHTML.h"
#include "package_model_reset.h"
#include "platform/cp1252.h"

namespace book {
namespace {

class XhtmlScanner : public ::testing::Test {
 protected:
  void SetUp() override { ResetBookModel(); }
};

struct TScanCase {
  const char* What;
  std::string Input;
  std::string Expected;
};

TEST_F(XhtmlScanner, ConvertsDocumentsWithoutImagesOrTargets) {
  const TScanCase cases[] = {
      {"accented entity keeps the case of its first letter", "&aacute;&Aacute;&ccedil;", "\xE1\xC1\xE7"},
      {"lower-case names find no row", "[&nbsp;&amp;&lt;&hellip;]", "[]"},
      {"upper-case names", "&NBSP;x&HELLIP;&AMP;&LT;&GT;&QUOT;", " x...&<>\""},
      {"numeric references vanish", "a&#233;b", "ab"},
      {"an ampersand in running text eats up to the next semicolon", "Tom & Jerry; ok", "Tom  ok"},
      {"a one-letter name runs on to the next semicolon", "&a;b;c", "c"},
      {"an entity without semicolon runs to the end", "x&AMP", "x&"},
      {"a bare ampersand at the end", "x&", "x"},
      {"BR/ is not BR", "a<br/>b", "ab"},
      {"BR with a blank before the slash", "a<br />b", "a\r\n\r\nb"},
      {"P breaks a line, /P and table cells do not", "<p>x</p><td>a</td><td>b</td>", "\r\nxab"},
      {"P with a fragment outside the table of contents", "<p class=\"a#b\">x", "x"},
      {"headings and tables", "<h1>T</h1><h5>U</h5><h6>V</h6><table><tr>c</table>",
       "\r\nT\r\n\r\nU\r\nV\r\n\r\nc\r\n"},
      {"a line break inside a tag joins its words", "<img\nsrc=\"a.jpg\" alt=\"x\"/>z", "z"},
      {"a '>' in running text repeats the last tag", "<i>>x", "\r\n  <II> \r\n  <II> x"},
      {"italic and bold marks", "<i>x</i><b>y</b>", "\r\n  <II> x\r\n <FI>  \r\n  <IN> y\r\n <FN>  "},
      {"list items and rules", "<li>x<hr>", "\r\n. x\r\n- - - - -"},
      {"HR/ is not HR", "<hr/>", ""},
      {"source line ends become blanks and leading blanks go", "a\r\n   b\nc", "a b c"},
      {"inside PRE line ends stay but leading blanks go", "<pre>a\n   b\r  c\r\n</pre>d", "a\r\nb\r\nc\r\nd"},
      {"a line end of any kind counts as CR LF in an entity name", "&\n;x;&\r;y;&\r\n;z", "x;y;z"},
      {"line ends inside tags vanish", "<p\r\nclass=\"a#b\">x<p\rclass=\"#\">y", "xy"},
      {"the title leaves no trace", "<head><title>T\xEDtulo</title></head>x", "x"},
      {"/TITLE without TITLE loses what came before", "a<p>b</title>c", "c"},
      {"each title goes", "<title>x</title>a<title>y</title>b", "ab"},
      {"/TITLE cuts at the first #$# even when the text holds one", "a#$#b<title>t</title>c", "ac"},
      {"style content is hidden but entities still count", "<style>p{}&AMP;</style>x", "&x"},
      {"conditional sections are hidden",
       "<!--[if IE]>hidden<![endif]-->shown", "shown"},
      {"unknown tags vanish", "<span class=\"x\">y</span>", "y"},
      {"an ampersand inside a tag is dropped", "<a href=\"x?a&amp;b\">y", "\r\ny"},
      {"image without images wanted: upper-cased alt text, no line end after",
       "<img src=\"capa.jpg\" alt=\"Capa do livro\"/>x", "\r\n ~ Imagem CAPA DO LIVROx"},
      {"image without alt text", "<img src=\"x.jpg\">", "\r\n ~ Imagem "},
      {"tag text past 255 characters is dropped",
       "<img alt=\"" + std::string(300, 'a') + "\" src=\"x.jpg\">", ""},
  };
  for (const TScanCase& c : cases) EXPECT_EQ(ConvertXhtml(c.Input, false), c.Expected) << c.What;
}

TEST_F(XhtmlScanner, FindsEveryMarkupCharacterWhereverItStandsInALongRun) {
  // Runs of plain text are searched many bytes at a time; each markup character must still be
  // found at every offset, and bytes above 127 are plain text.
  const std::pair<std::string, std::string> pieces[] = {
      {"&AMP;", "&"}, {"<br />", "\r\n\r\n"}, {"\r\n", " "}, {"\n", " "}, {"\r", " "}, {">", ""}};
  for (const auto& [piece, converted] : pieces) {
    for (size_t offset = 0; offset < 40; ++offset) {
      const std::string before(offset, offset % 2 ? 'a' : '\xE9'), after(40, 'b');
      EXPECT_EQ(ConvertXhtml(before + piece + after, false), before + converted + after)
          << "piece " << piece << " at offset " << offset;
    }
  }
}

TEST_F(XhtmlScanner, NumbersImagesThroughTheBookWhenImagesAreWanted) {
  ExtractImages = true;
  OutputFile = "/home/leitor/livros/livro.txt";
  OutputBase = "LIVRO";
  EXPECT_EQ(ConvertXhtml("<img src=\"../Images/capa.jpg\" alt=\"c\"/>x", false), "\r\n~ Imagem 1 \r\nx");
  EXPECT_EQ(ConvertXhtml("<img alt=\"f\" src=\"Images\\fig.png\">", false), "\r\n~ Imagem 2 \r\n");
  EXPECT_EQ(ConvertXhtml("<img src=\"/abs/pic.gif\">", false), "\r\n~ Imagem 3 \r\n");
  EXPECT_EQ(ConvertXhtml("<img data=SRC>", false), "\r\n~ Imagem 4 \r\n");
  ASSERT_EQ(Images.size(), 4u);
  EXPECT_EQ(ImageCount, 5);
  EXPECT_EQ(Images[0].Label, "~ Imagem 1 ");
  EXPECT_EQ(Images[0].Path, "/home/leitor/livros/IMAGEM_LIVRO/CAPA.JPG");
  EXPECT_EQ(Images[1].Path, "/home/leitor/livros/IMAGEM_LIVRO/FIG.PNG");
  EXPECT_EQ(Images[2].Path, "/home/leitor/livros/IMAGEM_LIVRO/PIC.GIF");
  EXPECT_EQ(Images[3].Path, "/home/leitor/livros/IMAGEM_LIVRO/");
}

TEST_F(XhtmlScanner, TableOfContentsLinksBecomeTargetMarks) {
  const std::string contents =
      "<a href=\"cap1.xhtml#sec1\">Um</a>"
      "<a href=\"cap1.xhtml#sec10\">Dez</a>"
      "<a href=\"cap2.xhtml# Fim \">Dois</a>";
  EXPECT_EQ(ConvertXhtml(contents, true), "UmDezDois");
  ASSERT_EQ(Locals.size(), 2u);  // #sec10 already holds SEC1 and is not recorded
  EXPECT_EQ(Locals[0].Number, "1");
  EXPECT_EQ(Locals[0].Id, "SEC1");
  EXPECT_EQ(Locals[1].Number, "2");
  EXPECT_EQ(Locals[1].Id, "FIM");
  EXPECT_EQ(LocalCount, 3);

  EXPECT_EQ(ConvertXhtml("<h2><a id=\"sec1\"></a>Cap</h2>", false), "\r\n\r\n~ Local 1\r\nCap\r\n");
  EXPECT_EQ(ConvertXhtml("<a id=\"sec10\">x</a>", false), "x");
  EXPECT_EQ(ConvertXhtml("<a id=\"fim\"/>", false), "\r\n~ Local 2\r\n");
  EXPECT_EQ(ConvertXhtml("<a href=\"cap2.xhtml#outro\">y</a>", false), "y");
  EXPECT_EQ(Locals.size(), 2u);
}

TEST_F(XhtmlScanner, FindLocalTakesTheLastIdThatOccurs) {
  Locals = {{"1", "SEC1"}, {"2", ""}, {"3", "SEC"}, {"4", "OUTRO"}};
  EXPECT_EQ(FindLocal("ID=\"SEC1\""), 2);
  EXPECT_EQ(FindLocal("ID=\"OUTRO\""), 3);
  EXPECT_EQ(FindLocal("ID=\"NADA\""), -1);
  EXPECT_EQ(FindLocal(""), -1);
}

// Documents read from files: decoded from UTF-8, with a line end after the last line.
class XhtmlFile : public XhtmlScanner {
 protected:
  void SetUp() override {
    XhtmlScanner::SetUp();
    Path = std::filesystem::temp_directory_path() /
           ("livraud-xhtml-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  }
  void TearDown() override { std::filesystem::remove(Path); }
  std::string Convert(const std::string& bytes) {
    std::ofstream(Path, std::ios::binary) << bytes;
    std::string text = "the text of an earlier document, whose storage is reused";
    EXPECT_TRUE(ConvertXhtmlFile(Path.string(), false, text));
    return text;
  }
  std::filesystem::path Path;
};

TEST_F(XhtmlFile, DecodesUtf8IntoTheCodePage) {
  const TScanCase cases[] = {
      {"byte-order mark dropped, final line end added", "\xEF\xBB\xBFx", "x "},
      {"an empty file", "", ""},
      {"Latin-1 and Windows-1252 letters", "\xC3\xA7\xC3\xA3o \xE2\x82\xAC \xE2\x80\x94\n",
       "\xE7\xE3o \x80 \x97 "},
      {"characters outside the code page", "\xE2\x86\x92 \xF0\x9F\x98\x80\r\n", "? ? "},
      {"malformed bytes", "a\xFF\xC3(\xE2\x82\r\n", "a?" "?(?? "},
      {"overlong and surrogate forms", "\xC0\xAF\xED\xA0\x80\r\n", "????? "},
      {"the added line end joins an unfinished entity name", "x&AMP", "x"},
  };
  for (const TScanCase& c : cases) EXPECT_EQ(Convert(c.Input), c.Expected) << c.What;
  std::string text;
  EXPECT_FALSE(ConvertXhtmlFile((Path.string() + ".missing"), false, text));
}

TEST_F(XhtmlFile, GivesTheSameTextWhereverTheReadingPiecesBreak) {
  // Sequences that straddle the 64 KiB pieces the file is read in: a multi-byte character, a CR LF
  // pair, blanks after a line end, entity names, a tag.
  const std::string straddling[] = {"\xE2\x82\xAC", "\r\n    x", "&AMP;", "&" + std::string(300, 'q') + ";",
                                    "<I>", "\xC3\xA7", "\r", "&a\r\n;z;"};
  std::string content = "\xEF\xBB\xBF";
  size_t boundary = 1 << 16;
  for (const std::string& piece : straddling) {
    while (content.size() < boundary - piece.size() / 2) content += content.size() % 61 ? 'a' : ' ';
    content += piece;
    boundary += 1 << 16;
  }
  content += "fim\n";
  EXPECT_EQ(Convert(content), ConvertXhtml(platform::Utf8ToCp1252(content.substr(3)), false));
}

TEST_F(XhtmlScanner, BookLinesEndInCrLfAndKeepTheFirstOfEveryBlankRun) {
  const TScanCase cases[] = {
      {"every kind of line end", "a\r\nb\nc\rd\n\re", "a\r\nb\r\nc\r\nd\r\n\r\ne\r\n"},
      {"a line end at the very end starts no line", "a\r\n", "a\r\n"},
      {"a CR at the very end", "a\r", "a\r\n"},
      {"nothing", "", ""},
      {"blank runs keep their first line", "\r\n \r\na\r\n\r\n\t\r\n  \r\nb\r\n\r\n\r\n",
       "\r\na\r\n\r\nb\r\n\r\n"},
      {"a lone blank line stays as it is", " ", " \r\n"},
      {"characters above 127 are not blank", "\r\n\xA0\r\n\r\n", "\r\n\xA0\r\n\r\n"},
      {"dropped lines between kept ones", "a\r\n \r\n\r\n \nb\r\n\r\n\r\nc", "a\r\n \r\nb\r\n\r\nc\r\n"},
  };
  for (const TScanCase& c : cases) {
    std::string written;
    TBookLines lines([&written](std::string_view bytes) { written += bytes; });
    lines.AddText(c.Input);
    EXPECT_EQ(written, c.Expected) << c.What;
  }

  // Every text of up to six characters from "a", " ", CR and LF, against splitting into lines,
  // dropping blank lines that follow a blank line and ending each kept line in CR LF.
  const char alphabet[] = {'a', ' ', '\r', '\n'};
  for (int length = 0; length <= 6; ++length) {
    for (int code = 0; code < 1 << (2 * length); ++code) {
      std::string text;
      for (int i = 0; i < length; ++i) text += alphabet[(code >> (2 * i)) & 3];
      std::string expected, line;
      bool previousBlank = false;
      for (size_t i = 0; i <= text.size(); ++i) {
        const bool atEnd = i == text.size();
        if (!atEnd && text[i] != '\r' && text[i] != '\n') {
          line += text[i];
          continue;
        }
        if (atEnd && line.empty()) break;
        const bool blank = line.find('a') == std::string::npos;
        if (!(blank && previousBlank)) expected += line + "\r\n";
        previousBlank = blank;
        line.clear();
        if (!atEnd && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      }
      std::string written;
      TBookLines lines([&written](std::string_view bytes) { written += bytes; });
      lines.AddText(text);
      ASSERT_EQ(written, expected) << testing::PrintToString(text);
    }
  }

  // The texts of successive documents go on as one: a run of blanks spans the documents.
  std::string written;
  TBookLines lines([&written](std::string_view bytes) { written += bytes; });
  lines.AddText("a\r\n ");
  lines.AddText("\r\n\r\nb");
  EXPECT_EQ(written, "a\r\n \r\nb\r\n");
}

TEST_F(XhtmlScanner, ListsImagesAndRecognisesTheCover) {
  Images = {{"~ Imagem 1 ", " /saida/IMAGEM_X/A.JPG "}, {"~ Imagem 2 ", "/saida/IMAGEM_X/B.PNG"}};
  std::string written;
  TBookLines lines([&written](std::string_view bytes) { written += bytes; });
  lines.AddText("texto\r\n\r\n");
  lines.AddImageList();
  EXPECT_EQ(written,
            "texto\r\n\r\n\r\n~ Imagem 1: /saida/IMAGEM_X/A.JPG\r\n\r\n~ Imagem 2: /saida/IMAGEM_X/B.PNG\r\n");

  References = {{"Text/capa.xhtml", "Capa", "Cover"}, {"Text/rosto.xhtml", "Rosto", "cover"}};
  EXPECT_FALSE(IsCoverDocument("Text/capa.xhtml"));
  EXPECT_TRUE(IsCoverDocument("Text/rosto.xhtml"));
  EXPECT_FALSE(IsCoverDocument("text/rosto.xhtml"));
}

}  // namespace
}  // namespace book
