// The word-recall check itself: how it splits and counts words, what it takes from the
// converter's text, and what it reads of a book's documents.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

#include "tests/recall/book_text.h"
#include "tests/recall/converter_text.h"
#include "tests/recall/words.h"

namespace recall {
namespace {

// Copies the counts into an ordered map with string keys, which compares directly with the
// expected lists.
std::map<std::string, std::size_t> Words(std::string_view text) {
  TWordCounts counts;
  AddWords(text, counts);
  return {counts.begin(), counts.end()};
}

TEST(RecallWords, SplittingAndCounting) {
  using W = std::map<std::string, std::size_t>;
  // The cases fix the edges of a word: hyphens, dashes, apostrophes and full stops part it,
  // superscript and circled digits belong to it, an invalid byte parts it, and letter case is
  // kept.
  const struct { std::string text; W words; } cases[] = {
      {"Olá, mundo! Olá.", {{"Olá", 2}, {"mundo", 1}}},
      {"ac\u0327a\u0303o e ação", {{"ação", 2}, {"e", 1}}},  // decomposed and composed: one word
      {"sop—wan guarda-chuva don't", {{"sop", 1}, {"wan", 1}, {"guarda", 1}, {"chuva", 1}, {"don", 1}, {"t", 1}}},
      {"m² 1.000 ①", {{"m²", 1}, {"1", 1}, {"000", 1}, {"①", 1}}},
      // What a browser draws as nothing joins; the zero-width space parts.
      {"a\u00ADb c\u200Bd e\u200Ff g\u2060h \u21A9\uFE0E", {{"ab", 1}, {"c", 1}, {"d", 1}, {"ef", 1}, {"gh", 1}}},
      {"ab\xFF" "cd", {{"ab", 1}, {"cd", 1}}},
      {"Casa casa CASA", {{"Casa", 1}, {"casa", 1}, {"CASA", 1}}},
      {"فنار 日本語", {{"فنار", 1}, {"日本語", 1}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Words(c.text), c.words) << c.text;
  EXPECT_TRUE(FitsCp1252("Ação"));
  EXPECT_TRUE(FitsCp1252("Œuvre"));
  // The fi here is the single ligature character U+FB01, which Windows-1252 lacks, whereas it does
  // have Œ.
  EXPECT_FALSE(FitsCp1252("magniﬁque"));
  EXPECT_FALSE(FitsCp1252("Łódź"));
}

TEST(RecallWords, MultisetShare) {
  // Worked through: farol gives min(5, 3) = 3 and ilha min(1, 4) = 1, so 4 are found. The ligature
  // word drops out of the Windows-1252 total, 5 + 1 = 6, and counts in the full one, 8. Extra
  // words of the text, such as mar, change nothing.
  const TWordCounts book = {{"farol", 5}, {"ilha", 1}, {"ﬁm", 2}};
  const TWordCounts text = {{"farol", 3}, {"ilha", 4}, {"mar", 7}};
  const TRecall cp1252 = Recall(book, text, true);
  EXPECT_EQ(cp1252.Found, 4u);
  EXPECT_EQ(cp1252.Total, 6u);
  EXPECT_EQ(cp1252.Missing, (std::vector<std::pair<std::string, std::size_t>>{{"farol", 2}}));
  const TRecall all = Recall(book, text, false);
  EXPECT_EQ(all.Total, 8u);
  // Both words lack 2, so the tie is settled by byte order, which puts farol first.
  EXPECT_EQ(all.Missing, (std::vector<std::pair<std::string, std::size_t>>{{"farol", 2}, {"ﬁm", 2}}));
  // A book without words counts as fully found.
  EXPECT_DOUBLE_EQ(Recall({}, text, true).Percent(), 100.0);
}

TEST(RecallConverterText, MarkersCountNoWords) {
  // Local and Imagem count only in the last line, where no tilde makes them markers. The alt text
  // after the unnumbered "~ Imagem" stays, while the path after "~ Imagem 1:" goes with its
  // marker.
  const std::string text =
      "  <II> palavra <FI>  \r\n  <IN> forte <FN>  \r\n~ Imagem 3 \r\n~ Local 12\r\n"
      " ~ Imagem FOTO DO CAIS\r\ncora\xE7\xE3o\r\n\r\n~ Imagem 1: /tmp/IMAGEM_LIVRO/CAPA 2.PNG\r\n"
      "Local e Imagem, fim";
  EXPECT_EQ(Words(ConverterText(text, false)),
            (std::map<std::string, std::size_t>{{"palavra", 1}, {"forte", 1}, {"FOTO", 1}, {"DO", 1}, {"CAIS", 1},
                                                {"coração", 1}, {"Local", 1}, {"e", 1}, {"Imagem", 1}, {"fim", 1}}));
  // The byte-order mark goes entirely, but the marker turns into as many spaces as it had
  // characters: one space before it plus four make five.
  EXPECT_EQ(ConverterText("\xEF\xBB\xBF" "coração <II>", true), "coração     ");
}

// A temporary folder with files written into it.
class Folder {
 public:
  Folder() {
    // mkdtemp writes the chosen name over the X's, so it needs an array it can change.
    char name[] = "/tmp/recalltestXXXXXX";
    path_ = mkdtemp(name);
  }
  ~Folder() { std::filesystem::remove_all(path_); }
  std::string Write(const std::string& relative, const std::string& bytes) const {
    const std::filesystem::path file = std::filesystem::path(path_) / relative;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream is closed at the end of this statement, so a test can read the file as
    // soon as it has the path.
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The lines of a text that hold something, joined by '|'.
std::string Lines(const std::string& text) {
  std::string lines, line;
  // The added newline closes a last line that has none. "\num\n\ndois\n" gives "um|dois": empty
  // lines leave no trace, so the cases need not spell out the breaks around nested elements.
  for (char c : text + "\n") {
    if (c != '\n') {
      line += c;
    } else if (!line.empty()) {
      lines += (lines.empty() ? "" : "|") + line;
      line.clear();
    }
  }
  return lines;
}

const char* const kXhtml11 =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" \"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">";

// The head always carries a title and a style, so every case built with it also checks that these
// stay out. An empty doctype gives a document without any DTD.
std::string Page(const std::string& body, const std::string& doctype = kXhtml11) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + doctype +
         "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>Titulo</title><style>p{}</style></head><body>" +
         body + "</body></html>";
}

TEST(RecallDocumentText, WhatAReaderSees) {
  // The numeric reference 151 must come out as U+0097, not as the dash a browser would draw. The
  // last case is UTF-16 with only a byte-order mark to tell its encoding, and BR in capitals must
  // part lines like br.
  const struct { std::string document, lines; } cases[] = {
      {Page("<p>a&nbsp;b&hellip;c&mdash;d&amp;&lt;&#x2014;&#151;</p>"), "a\u00A0b…c—d&<—\u0097"},
      {Page("<p>&O;Oh dear!&C; &autor;</p>",
            "<!DOCTYPE html [<!ENTITY O \"&#x201C;\"><!ENTITY C \"&#x201D;\"><!ENTITY autor \"Lewis &amp; Carroll\">]>"),
       "“Oh dear!” Lewis & Carroll"},
      {Page("<p>sem&nbsp;DTD&ccedil;</p>", ""), "sem\u00A0DTDç"},
      {Page("<p>um<br/>dois<BR/>tres<img src=\"x\" alt=\"foto\"/>quatro<i>cinco</i>seis</p><div>sete</div><li>oito</li>"
            "<table><tr><td>nove</td><td>dez</td></tr></table><script>codigo()</script>"),
       "um|dois|tres|quatrocincoseis|sete|oito|nove|dez"},
      {Page("<svg xmlns=\"http://www.w3.org/2000/svg\"><title>oculto</title><text>Pouy</text><text>Dernières</text>"
            "<text><tspan>Ro</tspan><tspan>man</tspan></text></svg>"),
       "Pouy|Dernières|Roman"},
      {"\xFF\xFE" + std::string("<\0p\0>\0\xE7\0\x01\x26<\0/\0p\0>\0", 18), "ç☁"},
  };
  Folder folder;
  for (const auto& c : cases) {
    const std::string path = folder.Write("doc.xhtml", c.document);
    std::string text, error;
    ASSERT_TRUE(ReadDocumentText(path, text, error)) << error;
    EXPECT_EQ(Lines(text), c.lines) << c.document;
  }
  std::string text, error;
  // The mismatched end tag must make the read fail rather than give the text up to that point.
  EXPECT_FALSE(ReadDocumentText(folder.Write("mal.xhtml", Page("<p>aberto</b>")), text, error));
  EXPECT_NE(error.find("not well-formed"), std::string::npos) << error;
  EXPECT_FALSE(ReadDocumentText(folder.Path() + "/nada.xhtml", text, error));
}

// Every row of the table resolves: the bisection over it finds the first, the last and all
// between, so the rows are in the order it needs.
TEST(RecallDocumentText, EveryHtmlNamedReference) {
  struct Row {
    std::string_view Name, Value;
  };
  const Row rows[] = {
#include "xml/html_references.inc"
  };
  EXPECT_EQ(std::size(rows), 2231u);
  std::string body, expected;
  for (const Row& row : rows) {
    // XML references need their semicolon, so the rows without one cannot be written in this
    // document.
    if (!row.Name.ends_with(';')) continue;
    body += "&" + std::string(row.Name) + "|";
    expected += std::string(row.Value) + "|";
  }
  Folder folder;
  std::string text, error;
  // With no DTD, a name that GetEntity cannot resolve makes the document ill-formed, so a single
  // row out of order already fails here; the comparison below checks the values.
  ASSERT_TRUE(ReadDocumentText(folder.Write("todas.xhtml", Page("<p>" + body + "</p>", "")), text, error)) << error;
  EXPECT_EQ(text, "\n\n\n" + expected + "\n\n\n");  // html, body and p are each set apart
}

TEST(RecallBookText, SpineInReadingOrder) {
  Folder book;
  book.Write("META-INF/container.xml",
             "<container xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles>"
             "<rootfile full-path=\"item/standard.opf\"/><rootfile full-path=\"outro.opf\"/></rootfiles></container>");
  // The manifest lists b before a and the spine the reverse, so the result shows which order
  // counts. The cover, the PNG and the unknown idref nenhum must drop out, and desenho.svg lies
  // above the package folder. The second rootfile names a file that is never written, so only the
  // first may be used.
  book.Write("item/standard.opf",
             "<package xmlns=\"http://www.idpf.org/2007/opf\"><manifest>"
             "<item id=\"capa\" href=\"capa.xhtml\" media-type=\"application/xhtml+xml\"/>"
             "<item id=\"b\" href=\"xhtml/%E4%BA%8C%20b.xhtml#fim\" media-type=\"application/xhtml+xml\"/>"
             "<item id=\"a\" href=\"xhtml/一.xhtml\" media-type=\"application/xhtml+xml\"/>"
             "<item id=\"svg\" href=\"../desenho.svg\" media-type=\"image/svg+xml\"/>"
             "<item id=\"img\" href=\"foto.png\" media-type=\"image/png\"/>"
             "</manifest><spine><itemref idref=\"capa\"/><itemref idref=\"a\"/><itemref idref=\"img\"/>"
             "<itemref idref=\"b\"/><itemref idref=\"svg\"/><itemref idref=\"nenhum\"/></spine>"
             "<guide><reference type=\"cover\" href=\"capa.xhtml\"/></guide></package>");
  book.Write("item/capa.xhtml", Page("<p>capa</p>"));
  book.Write("item/xhtml/一.xhtml", Page("<p>primeiro</p>"));
  book.Write("item/xhtml/二 b.xhtml", Page("<p>segundo</p>"));
  book.Write("desenho.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><text>terceiro</text></svg>");
  std::vector<TSpineDocument> documents;
  std::string error;
  ASSERT_TRUE(ReadBookText(book.Path(), documents, error)) << error;
  std::string texts;
  for (const auto& document : documents) texts += Lines(document.Text) + "/";
  EXPECT_EQ(texts, "primeiro/segundo/terceiro/");

  // Replaces the package with one whose only document does not exist: the read must fail and name
  // that file, not skip it.
  book.Write("item/standard.opf", "<package><manifest><item id=\"a\" href=\"sumiu.xhtml\" media-type=\"application/xhtml+xml\"/>"
                                  "</manifest><spine><itemref idref=\"a\"/></spine></package>");
  EXPECT_FALSE(ReadBookText(book.Path(), documents, error));
  EXPECT_NE(error.find("sumiu.xhtml"), std::string::npos) << error;
  // Now the package itself is gone while the container still names it.
  std::filesystem::remove(book.Path() + "/item/standard.opf");
  EXPECT_FALSE(ReadBookText(book.Path(), documents, error));
  EXPECT_NE(error.find("standard.opf"), std::string::npos) << error;
}

}  // namespace
}  // namespace recall
