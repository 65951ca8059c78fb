/*
 * Checks how TStructureReader turns XHTML documents into sections and phrases, and which bytes of
 * the documents each phrase came from. A test feeds the documents in reading order, calls Finish
 * once, and compares the structure as text, through Listing for levels and kinds or Sources for
 * byte ranges. The bodies are written in Windows-1252 and wrapped as UTF-8 pages by Xhtml. A last
 * test repeats the range check on a UTF-16 document.
 */
#include "talking/book_structure.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/cp1252.h"
#include "tests/talking/utf16_text.h"

namespace talking {
namespace {

// Written in lower case without the period; it keeps "O Sr. Silva chegou cedo." from ending at
// "Sr.".
const TAbbreviations kAbbreviations = {"sr"};

// One line per phrase: section level and kind letter, then the text, "[lang]" when foreign and
// "|" before a phrase that starts a block.
std::string Listing(const TBookStructure& book) {
  std::ostringstream out;
  for (const TSection& section : book.Sections)
    for (const TPhrase& phrase : section.Phrases) {
      // The phrase kind's number indexes the letters, so their order must follow the enumeration:
      // heading, text, page, note, aside, image. Kind 2 prints P.
      out << section.Level << "HTPNSI"[static_cast<int>(phrase.Kind)] << (phrase.StartsBlock ? "|" : " ")
          << phrase.Text;
      if (!phrase.Language.empty()) out << " [" << phrase.Language << "]";
      out << "\n";
    }
  return out.str();
}

// The head's title and style text must not become phrases; the expected listings would show them
// if they did.
std::string Xhtml(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" "
         "xmlns:epub=\"http://www.idpf.org/2007/ops\"><head><title>T</title>"
         "<style>p { color: red }</style></head><body>" + platform::Cp1252ToUtf8(body) + "</body></html>";
}

struct Case {
  const char* what;
  // With no entries, the headings alone decide the levels.
  std::vector<TContentsEntry> contents;
  std::vector<std::string> bodies;  // documents a.xhtml, b.xhtml ...
  const char* listing;
};

class Structure : public testing::TestWithParam<Case> {};

TEST_P(Structure, ReadsTheBookAsAPlayerShowsIt) {
  const Case& c = GetParam();
  TStructureReader reader(c.contents, kAbbreviations, "pt-BR", "O Livro");
  char name = 'a';
  // The names run a.xhtml, b.xhtml and so on, and must equal the file names in the contents
  // entries for those to be found.
  for (const std::string& body : c.bodies) reader.ReadDocument(std::string(1, name++) + ".xhtml", Xhtml(body));
  EXPECT_EQ(Listing(reader.Finish()), c.listing) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Books, Structure,
    testing::Values(
        Case{"headings give levels, sentences give phrases, inline markup splits nothing",
             {},
             {"<h1>Parte</h1><h2>Um</h2><p>O Sr. Silva <em>chegou</em> cedo. Ela, n\xE3o.</p>"
              "<h3>Mais</h3><p>Fim<b>!</b></p>"},
             "1H|O Livro\n1H|Parte\n2H|Um\n2T|O Sr. Silva chegou cedo.\n2T Ela, n\xE3o.\n3H|Mais\n3T|Fim!\n"},
        Case{"the contents' levels and titles win over the headings'",
             {{"a.xhtml", "", 1, "Primeira parte"}, {"a.xhtml", "c1", 2, "Cap\xEDtulo 1"},
              {"b.xhtml", "x", 3, "Se\xE7\xE3o sem t\xEDtulo"}},
             {"<h2>Parte I</h2><div id=\"c1\"><h1>Um</h1><p>Texto.</p></div>",
              "<p>Antes.</p><p id=\"x\">Depois.</p>"},
             "1H|O Livro\n1H|Parte I\n2H|Um\n2T|Texto.\n2T|Antes.\n3H|Se\xE7\xE3o sem t\xEDtulo\n3T|Depois.\n"},
        Case{"the book's title opens the book and holds what comes before the first heading; levels step down by one",
             {},
             {"<p>Pref\xE1" "cio.</p><h4>Fundo</h4><p>x.</p>"},
             "1H|O Livro\n1T|Pref\xE1" "cio.\n2H|Fundo\n2T|x.\n"},
        Case{"page breaks from epub:type, role, title or text, never read inside the sentence",
             {},
             {"<h1>C</h1><p>Antes <span epub:type=\"pagebreak\" title=\"12\"/>depois.</p>"
              "<div role=\"doc-pagebreak\" id=\"p13\">13</div><p>Mais.</p>"},
             "1H|O Livro\n1H|C\n1T|Antes\n1P|12\n1T|depois.\n1P|13\n1T|Mais.\n"},
        Case{"notes and asides read where they stand, marked; a reference mark stays in its sentence",
             {},
             {"<h1>C</h1><p>Ver nota<a epub:type=\"noteref\" href=\"#n1\">1</a>. Fim.</p>"
              "<aside epub:type=\"footnote\" id=\"n1\"><p>Uma nota. Duas.</p></aside>"
              "<aside><p>Um quadro.</p></aside><div role=\"doc-endnote\">Final.</div><p>Volta.</p>"},
             "1H|O Livro\n1H|C\n1T|Ver nota1.\n1T Fim.\n1N|Uma nota.\n1N Duas.\n1S|Um quadro.\n1N|Final.\n1T|Volta.\n"},
        Case{"tables row by row, images by their description, scripts never",
             {},
             {"<h1>T</h1><table><tr><th>Nome</th><th>Idade</th></tr><tr><td>Ana</td><td>30</td></tr>"
              "</table><p><img src=\"i.png\" alt=\"Um  gato\"/><img src=\"d.png\" alt=\"\"/></p>"
              "<script>var x = 1;</script>"},
             "1H|O Livro\n1H|T\n1T|Nome; Idade\n1T|Ana; 30\n1I|Imagem: Um gato\n"},
        Case{"passages in another language keep it",
             {},
             {"<h1 lang=\"en\">Title</h1><p>Portugu\xEAs.</p><p xml:lang=\"en-US\">Hello there. Bye.</p>"
              "<p lang=\"PT-br\">De novo.</p>"},
             "1H|O Livro\n1H|Title [en]\n1T|Portugu\xEAs.\n1T|Hello there. [en-us]\n1T Bye. [en-us]\n1T|De novo.\n"}));


// Each phrase's source range, as the bytes of the document it names; "-" for none.
std::string Sources(const TBookStructure& book, const std::vector<std::string>& documents) {
  std::ostringstream out;
  for (const TSection& section : book.Sections)
    for (const TPhrase& phrase : section.Phrases) {
      const TSourceRange& source = phrase.Source;
      // Document counts the documents from 0 in the order read, so the vector must hold them in
      // that order. Begin and End are byte offsets, with End just past the last byte.
      if (source.IsNone()) out << "-\n";
      else out << source.Document << ":" << documents[source.Document].substr(source.Begin, source.End - source.Begin) << "\n";
    }
  return out.str();
}

struct SourceCase {
  const char* what;
  std::vector<std::string> bodies;
  const char* sources;
};

class PhraseSources : public testing::TestWithParam<SourceCase> {};

TEST_P(PhraseSources, NameTheBytesEachPhraseWasReadFrom) {
  const SourceCase& c = GetParam();
  // Only the third case has an element c2 in b.xhtml; in the others this entry adds no phrase.
  TStructureReader reader({{"b.xhtml", "c2", 2, "Do sum\xE1rio"}}, kAbbreviations, "pt-BR", "O Livro");
  std::vector<std::string> documents;
  char name = 'a';
  for (const std::string& body : c.bodies) {
    // The exact text handed to the reader is kept, because the ranges are offsets into it.
    documents.push_back(Xhtml(body));
    reader.ReadDocument(std::string(1, name++) + ".xhtml", documents.back());
  }
  EXPECT_EQ(Sources(reader.Finish(), documents), c.sources) << c.what;
}

// A range runs from the phrase's first character to its last, with the tags and references between
// them left as written. So the heading ends before its closing em, while "<i>mais</i>." includes
// the closing tag because the period follows it. The leading "-" is the book's title, which comes
// from the constructor and not from a document.
INSTANTIATE_TEST_SUITE_P(
    Books, PhraseSources,
    testing::Values(
        SourceCase{"sentences across inline markup and references, headings, documents counted",
                   {"<h1>Um <em>t\xEDtulo</em></h1><p>O Sr. <b>Silva</b>\n chegou. Tr&#234;s &amp; <i>mais</i>.</p>",
                    "<p>Outro.</p>"},
                   "-\n0:Um <em>t\xC3\xADtulo\n0:O Sr. <b>Silva</b>\n chegou.\n0:Tr&#234;s &amp; <i>mais</i>.\n"
                   "1:Outro.\n"},
        SourceCase{"an image's description is its tag, a page number its break's element",
                   {"<p>Antes<span epub:type=\"pagebreak\" title=\"7\"/> depois.</p>"
                    "<div role=\"doc-pagebreak\">8</div><img src=\"a.png\" alt=\"Um gato\"/>"},
                   "-\n0:Antes\n0:<span epub:type=\"pagebreak\" title=\"7\"/>\n0:depois.\n"
                   "0:<div role=\"doc-pagebreak\">8</div>\n0:<img src=\"a.png\" alt=\"Um gato\"/>\n"},
        SourceCase{"table cells and line breaks join one phrase; a contents title has no text of its own",
                   {"<table><tr><td>doze</td><td>treze</td></tr></table><p>um<br/>dois</p>",
                    "<p id=\"c2\">Texto.</p>"},
                   "-\n0:doze</td><td>treze\n0:um<br/>dois\n-\n1:Texto.\n"}));

// The sentence has 12 characters, so its range spans 24 bytes here; the same text in UTF-8 takes
// 18. Offsets into a converted copy would cut out the wrong bytes.
TEST(PhraseSources, OfAUtf16DocumentAreOffsetsIntoItsOwnBytes) {
  const std::string bytes = Utf16Bytes(Xhtml("<p>Ol\xE1, \x93voc\xEA\x94. Fim.</p>"), true, true);
  TStructureReader reader({}, kAbbreviations, "pt-BR", "O Livro");
  reader.ReadDocument("a.xhtml", bytes);
  const TBookStructure book = reader.Finish();
  // The book's title comes first, then the two sentences, so index 1 is the first sentence.
  ASSERT_EQ(book.Sections.at(0).Phrases.size(), 3u);
  const TSourceRange& first = book.Sections[0].Phrases[1].Source;
  EXPECT_EQ(bytes.substr(first.Begin, first.End - first.Begin),
            Utf16Bytes("Ol\xC3\xA1, \xE2\x80\x9Cvoc\xC3\xAA\xE2\x80\x9D.", true, false));
}

}  // namespace
}  // namespace talking
