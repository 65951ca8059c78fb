/*
 * Checks that the phrases read from an XHTML document can be marked in it with ids while its
 * content stays the same. Mark runs the path under test: TStructureReader finds the phrases, their
 * source ranges go to MarkPhrases, and the result is kept beside the original. Tests compare the
 * marked text with an exact expectation, then most pass it to ExpectSound, which parses it with
 * libxml2 and reads it again. Phrases and ids are parallel by index, and an empty id means the
 * phrase has no element of its own. Phrase text is compared in CP1252, documents are in UTF-8
 * unless a test says otherwise.
 */
#include "talking/phrase_marks.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/cp1252.h"
#include "tests/talking/utf16_text.h"

namespace talking {
namespace {

// Also the start expected of marked documents that came in as UTF-16 or Latin-1, since the output
// is UTF-8 whatever the input declared.
constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
// Declares both namespaces the marking needs, so this root tag comes out unchanged. The test of a
// root that lacks them writes its own.
constexpr const char* kHtml =
    "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\">";

// The doctype can be replaced to bring in an internal subset with entity declarations.
std::string Document(const std::string& body, const std::string& doctype = "<!DOCTYPE html>") {
  return kDeclaration + doctype + "\n" + kHtml + "<head><title>T</title></head><body>" + body + "</body></html>";
}

// Keeps the input beside the result, so that ExpectSound can compare the text of both.
struct TMarkRun {
  std::string original;
  std::vector<TPhrase> phrases;  // those of the document, in reading order
  TMarkedDocument marked;
};

TMarkRun Mark(const std::string& xhtml) {
  TStructureReader reader({}, {"sr"}, "pt-BR", "O Livro");
  reader.ReadDocument("a.xhtml", xhtml);
  TMarkRun run{xhtml, {}, {}};
  std::vector<TSourceRange> sources;
  // A phrase without a source range has no place in the document to mark and is left out. The two
  // vectors grow together, so index i is the same phrase in phrases, in sources and in the ids
  // that come back.
  for (const TSection& section : reader.Finish().Sections)
    for (const TPhrase& phrase : section.Phrases)
      if (!phrase.Source.IsNone()) {
        run.phrases.push_back(phrase);
        sources.push_back(phrase.Source);
      }
  run.marked = MarkPhrases(xhtml, sources, "estilo.css");
  return run;
}

// Takes the first opening and the last closing text, so repeats of either in between stay in the
// result. An empty opening text is found at 0, which gives everything up to the closing one. When
// a part is missing, the whole text comes back in parentheses: the comparison then fails and shows
// what was there, instead of substr throwing.
std::string Between(const std::string& text, const std::string& open, const std::string& close) {
  const std::size_t begin = text.find(open);
  const std::size_t end = text.rfind(close);
  if (begin == std::string::npos || end == std::string::npos || end < begin) return "(" + text + ")";
  return text.substr(begin + open.size(), end - begin - open.size());
}

// The text without blanks and the "; " the reading puts between table cells.
std::string Letters(const std::string& text) {
  // Two cells read as "doze; treze" have the element text "dozetreze", and both become "dozetreze"
  // here. Semicolons of the text itself go too, which does no harm as both sides of a comparison
  // pass through this. Dropping the byte \xA0 as a no-break space works because the text is
  // CP1252; in UTF-8 it could be part of another character.
  std::string letters;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\xA0' && c != ';') letters += c;
  return letters;
}

// Walks siblings by the loop and children by recursion. A multimap is needed because a map would
// drop the second element with the same id, the very fault ExpectSound counts for. The node
// pointers belong to the document and end with it.
void CollectIds(xmlNode* node, std::multimap<std::string, xmlNode*>& ids) {
  for (; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    // xmlGetProp returns a copy that the caller must free. The string made from it in emplace is a
    // copy of its own, so freeing the property afterwards is fine.
    if (xmlChar* id = xmlGetProp(node, reinterpret_cast<const xmlChar*>("id"))) {
      ids.emplace(reinterpret_cast<const char*>(id), node);
      xmlFree(id);
    }
    CollectIds(node->children, ids);
  }
}

// Returns null when the text is not well-formed, and otherwise a document the caller must free
// with xmlFreeDoc. Messages are silenced because an original that does not parse is an accepted
// case. Entities are replaced so that their text counts in comparisons, and nothing is fetched
// from the network for a DTD.
xmlDoc* Parsed(const std::string& xhtml) {
  return xmlReadMemory(xhtml.data(), static_cast<int>(xhtml.size()), "a.xhtml", nullptr,
                       XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
}

// Joins the text of all elements below the node and converts it to CP1252, the encoding of phrase
// texts. Characters that CP1252 lacks become \xBF.
std::string TextOf(xmlNode* node) {
  xmlChar* content = xmlNodeGetContent(node);
  std::string text = platform::Utf8ToCp1252(reinterpret_cast<const char*>(content), '\xBF');
  xmlFree(content);
  return text;
}

// What every marked document must be: well-formed, with the text of the document it came from
// (when that is well-formed XML), each id once; unless the reading of the document's references
// differs from a browser's, each phrase's element holding its text (and that of the phrases
// sharing it), and read again, the same phrases.
void ExpectSound(const TMarkRun& run, bool same_reading = true) {
  const std::string& xhtml = run.marked.Xhtml;
  // Comes first because the loops below index Ids by the position of the phrase.
  ASSERT_EQ(run.marked.Ids.size(), run.phrases.size());
  xmlDoc* doc = Parsed(xhtml);
  ASSERT_NE(doc, nullptr) << "not well-formed:\n" << xhtml;
  // An original that libxml2 cannot parse has no text to compare with, so this comparison is
  // skipped and the other checks go on.
  if (xmlDoc* original = Parsed(run.original)) {
    EXPECT_EQ(TextOf(xmlDocGetRootElement(doc)), TextOf(xmlDocGetRootElement(original))) << xhtml;
    xmlFreeDoc(original);
  }
  std::multimap<std::string, xmlNode*> ids;
  CollectIds(xmlDocGetRootElement(doc), ids);
  // Covers the ids the document had before as well as the new ones, so a new id that clashes with
  // an old one shows up here.
  for (const auto& [id, node] : ids) EXPECT_EQ(ids.count(id), 1u) << "id " << id << " twice in\n" << xhtml;
  for (std::size_t i = 0; i < run.phrases.size(); ++i) {
    if (!run.marked.Ids[i].empty()) {
      EXPECT_EQ(ids.count(run.marked.Ids[i]), 1u) << run.marked.Ids[i];
    }
  }
  // Having same_reading in the condition skips the whole loop when it is false. Well-formedness,
  // equal text and unique ids are still checked by then.
  for (std::size_t i = 0; same_reading && i < run.phrases.size(); ++i) {
    const std::string& id = run.marked.Ids[i];
    if (id.empty()) continue;
    auto found = ids.find(id);
    ASSERT_NE(found, ids.end()) << id;
    xmlNode* node = found->second;
    const TPhrase& phrase = run.phrases[i];
    // An image's phrase is its alt text, which is an attribute and not content, so there is no
    // element text to compare and the element's name is checked instead.
    if (phrase.Kind == TPhraseKind::Image) {
      EXPECT_STREQ(reinterpret_cast<const char*>(node->name), "img") << id;
      continue;
    }
    // Phrases with an empty id right after this one lie in its element. With the ids
    // "frase-1||frase-3|", the texts of the first two phrases are joined and compared with the
    // first span. No blank is put between them, which Letters makes harmless.
    std::string shared = phrase.Text;
    for (std::size_t j = i + 1; j < run.phrases.size() && run.marked.Ids[j].empty(); ++j)
      shared += run.phrases[j].Text;
    if (phrase.Kind == TPhraseKind::Page && TextOf(node).empty()) continue;  // the number is its title
    EXPECT_EQ(Letters(TextOf(node)), Letters(shared)) << id << " in\n" << xhtml;
  }
  // Has to wait until here, as the nodes in ids point into this document.
  xmlFreeDoc(doc);
  if (!same_reading) return;
  // Marking must not change how the document reads: a span that split a sentence or joined two
  // would give other phrases the second time. Their count is asserted before the loop indexes both
  // lists.
  const TMarkRun again = Mark(xhtml);
  ASSERT_EQ(again.phrases.size(), run.phrases.size()) << xhtml;
  for (std::size_t i = 0; i < run.phrases.size(); ++i) {
    EXPECT_EQ(again.phrases[i].Text, run.phrases[i].Text);
    EXPECT_EQ(again.phrases[i].Kind, run.phrases[i].Kind);
  }
}

// One row of the table: a body and what must become of it. The description appears only in failure
// messages.
struct BodyCase {
  const char* what;
  const char* body;
  const char* marked;  // the body marked
  const char* ids;     // the ids given, each followed by '|'
};

class MarkedBody : public testing::TestWithParam<BodyCase> {};

TEST_P(MarkedBody, WrapsEachPhraseAndChangesNothingElse) {
  const BodyCase& c = GetParam();
  const TMarkRun run = Mark(Document(c.body));
  // Compares the body character for character, so a changed blank or attribute order fails too.
  EXPECT_EQ(Between(run.marked.Xhtml, "<body>", "</body>"), c.marked) << c.what;
  // The bars make a phrase without an id visible: "frase-1||frase-3|" stands for three phrases,
  // the second sharing the element of the first.
  std::string ids;
  for (const std::string& id : run.marked.Ids) ids += id + "|";
  EXPECT_EQ(ids, c.ids) << c.what;
  // The stylesheet link goes at the end of the head in every row, so it is checked here and left
  // out of the table.
  EXPECT_EQ(Between(run.marked.Xhtml, "<head>", "</head>"),
            "<title>T</title><link rel=\"stylesheet\" type=\"text/css\" href=\"estilo.css\"/>");
  ExpectSound(run);
}

// The number in a new id is the phrase's place, not a count of ids given: after a second phrase
// that shares a span comes frase-3. A number already taken gets a suffix, so frase-1 becomes
// frase-1-2, while frase-2 is free even though frase-2-2 exists. Images and page breaks that have
// an id keep it. Blanks between sentences stay outside the spans. A rule inside a paragraph splits
// it in two, and the second half repeats the class. Where lang and xml:lang differ, lang wins.
INSTANTIATE_TEST_SUITE_P(
    Phrases, MarkedBody,
    testing::Values(
        BodyCase{"sentences of one element", "<p>Um. Dois.</p>",
                 "<p><span id=\"frase-1\">Um.</span> <span id=\"frase-2\">Dois.</span></p>", "frase-1|frase-2|"},
        BodyCase{"a heading's span stays inside it", "<h1>Cap <em>1</em></h1><p>Texto.</p>",
                 "<h1><span id=\"frase-1\">Cap <em>1</em></span></h1><p><span id=\"frase-2\">Texto.</span></p>",
                 "frase-1|frase-2|"},
        BodyCase{"a sentence that begins in an inline element takes it whole", "<p>Antes. <em>Bem cedo</em> saiu. Fim.</p>",
                 "<p><span id=\"frase-1\">Antes.</span> <span id=\"frase-2\"><em>Bem cedo</em> saiu.</span> "
                 "<span id=\"frase-3\">Fim.</span></p>",
                 "frase-1|frase-2|frase-3|"},
        BodyCase{"sentences inside one inline element are spans inside it", "<p><em>Um. Dois.</em> Tr\xC3\xAAs.</p>",
                 "<p><em><span id=\"frase-1\">Um.</span> <span id=\"frase-2\">Dois.</span></em> "
                 "<span id=\"frase-3\">Tr\xC3\xAAs.</span></p>",
                 "frase-1|frase-2|frase-3|"},
        BodyCase{"two sentences meeting inside nested inline elements share one span",
                 "<p>Um <b>dois <i>tr\xC3\xAAs. Quatro</i></b> cinco.</p><p>Seis.</p>",
                 "<p><span id=\"frase-1\">Um <b>dois <i>tr\xC3\xAAs. Quatro</i></b> cinco.</span></p>"
                 "<p><span id=\"frase-3\">Seis.</span></p>",
                 "frase-1||frase-3|"},
        BodyCase{"new ids never take one the document has", "<p id=\"frase-1\">Um.</p><p id=\"frase-2-2\">Dois.</p>",
                 "<p id=\"frase-1\"><span id=\"frase-1-2\">Um.</span></p>"
                 "<p id=\"frase-2-2\"><span id=\"frase-2\">Dois.</span></p>",
                 "frase-1-2|frase-2|"},
        BodyCase{"an image's description is its img, which keeps its own id",
                 "<p>Veja.</p><img src=\"a.png\" alt=\"Um gato\"/><p><img id=\"f2\" src=\"b.png\" alt=\"C\"/></p>",
                 "<p><span id=\"frase-1\">Veja.</span></p><img id=\"frase-2\" src=\"a.png\" alt=\"Um gato\"/>"
                 "<p><img id=\"f2\" src=\"b.png\" alt=\"C\"/></p>",
                 "frase-1|frase-2|f2|"},
        BodyCase{"a page number is its break, which gets the epub:type a role alone gave",
                 "<p>Fim<span role=\"doc-pagebreak\" title=\"7\"/> mais.</p><div epub:type=\"pagebreak\" id=\"p8\">8</div>",
                 "<p><span id=\"frase-1\">Fim</span><span id=\"frase-2\" epub:type=\"pagebreak\" role=\"doc-pagebreak\" "
                 "title=\"7\"/> <span id=\"frase-3\">mais.</span></p><div epub:type=\"pagebreak\" id=\"p8\">8</div>",
                 "frase-1|frase-2|frase-3|p8|"},
        BodyCase{"notes keep their reference in the sentence and get their epub:type",
                 "<p>Texto<a role=\"doc-noteref\" href=\"#n1\">1</a>.</p>"
                 "<aside role=\"doc-footnote\" id=\"n1\"><p>Nota.</p></aside><aside><p>Caixa.</p></aside>",
                 "<p><span id=\"frase-1\">Texto<a epub:type=\"noteref\" role=\"doc-noteref\" href=\"#n1\">1</a>.</span></p>"
                 "<aside epub:type=\"footnote\" role=\"doc-footnote\" id=\"n1\"><p><span id=\"frase-2\">Nota.</span></p></aside>"
                 "<aside epub:type=\"sidebar\"><p><span id=\"frase-3\">Caixa.</span></p></aside>",
                 "frase-1|frase-2|frase-3|"},
        BodyCase{"a table row read as one phrase is named by the row; list items hold spans",
                 "<table><tr><td>doze</td><td>treze</td></tr></table><ul><li>Um</li><li>Dois</li></ul>",
                 "<table><tr id=\"frase-1\"><td>doze</td><td>treze</td></tr></table>"
                 "<ul><li><span id=\"frase-2\">Um</span></li><li><span id=\"frase-3\">Dois</span></li></ul>",
                 "frase-1|frase-2|frase-3|"},
        BodyCase{"line breaks stay inside the span; text straight in the body gets one too",
                 "Solto. <p>linha um<br/>linha dois</p>",
                 "<span id=\"frase-1\">Solto.</span> <p><span id=\"frase-2\">linha um<br/>linha dois</span></p>",
                 "frase-1|frase-2|"},
        BodyCase{"element names in capitals are made lower case; a rule ends its paragraph",
                 "<p class=\"x\">um<BR/>dois<HR/>tr\xC3\xAAs</p><P>quatro</P>",
                 "<p class=\"x\"><span id=\"frase-1\">um<br/>dois</span></p><hr/><p class=\"x\">"
                 "<span id=\"frase-2\">tr\xC3\xAAs</span></p><p><span id=\"frase-3\">quatro</span></p>",
                 "frase-1|frase-2|frase-3|"},
        BodyCase{"elements and attributes HTML no longer has leave their look in a style",
                 "<center>Um <tt>dois</tt>.</center><p align=\"right\" style=\"color: red\">Tr\xC3\xAAs "
                 "<font color=\"Blue\" size=\"2\">quatro</font>.<br clear=\"all\"/></p>"
                 "<table cellpadding=\"2\" width=\"50\"><tr><td valign=\"top\" lang=\"pt\" xml:lang=\"en\">"
                 "cinco</td></tr></table>",
                 "<div style=\"text-align: center\"><span id=\"frase-1\">Um <span style=\"font-family: monospace\">"
                 "dois</span>.</span></div><p style=\"color: red; text-align: right\"><span id=\"frase-2\">Tr\xC3\xAAs "
                 "<span style=\"color: blue\">quatro</span>.</span><br style=\"clear: both\"/></p>"
                 "<table style=\"width: 50px\"><tr><td style=\"vertical-align: top\" lang=\"pt\" xml:lang=\"pt\">"
                 "<span id=\"frase-3\">cinco</span></td></tr></table>",
                 "frase-1|frase-2|frase-3|"},
        BodyCase{"SVG and MathML text is named by its own element, never a span inside",
                 "<p>Antes.</p><svg xmlns=\"http://www.w3.org/2000/svg\"><text x=\"1\">Ol\xC3\xA1</text></svg>"
                 "<p>Seja <math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mi>x</mi></math> um.</p>",
                 "<p><span id=\"frase-1\">Antes.</span></p><svg xmlns=\"http://www.w3.org/2000/svg\">"
                 "<text id=\"frase-2\" x=\"1\">Ol\xC3\xA1</text></svg>"
                 "<p><span id=\"frase-3\">Seja <math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mi>x</mi></math> "
                 "um.</span></p>",
                 "frase-1|frase-2|frase-3|"}));

TEST(MarkedDocument, IsUtf8WithTheHtmlDoctypeAndEveryEntityWrittenOut) {
  // The doctype written out has no subset, so no reference may depend on these declarations any
  // more. The entity a2 contains autor, which contains markup, so replacement has to go through
  // more than one level and bring the em element along.
  const std::string doctype =
      "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" \"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\" [\n"
      "<!ENTITY O \"&#x201C;\">\n<!ENTITY autor \"Lewis <em>Carroll</em>\">\n<!ENTITY a2 \"&autor;&nbsp;\">\n]>";
  const TMarkRun run = Mark(Document(
      "<p title=\"&O;t&iacute;tulo\">&O;Oi!&#x201D; disse &a2;. Cora&ccedil;&atilde;o &amp; &desconhecida; x.</p>",
      doctype));
  // A declared entity is written as its text, so &O; becomes the quotation mark itself. Named HTML
  // entities become numeric references, as &ccedil; becomes &#xE7;, while &#x201D; and &amp; stay
  // as they were. An unknown name has its ampersand escaped, which keeps the document well-formed.
  EXPECT_EQ(run.marked.Xhtml,
            std::string(kDeclaration) + "<!DOCTYPE html>\n" + kHtml +
                "<head><title>T</title><link rel=\"stylesheet\" type=\"text/css\" href=\"estilo.css\"/></head><body>"
                "<p title=\"\xE2\x80\x9Ct&#xED;tulo\"><span id=\"frase-1\">\xE2\x80\x9COi!&#x201D; disse Lewis <em>Carroll</em>"
                "&#xA0;.</span> <span id=\"frase-2\">Cora&#xE7;&#xE3;o &amp; &amp;desconhecida; x.</span></p></body></html>");
  ExpectSound(run, false);
}

TEST(MarkedDocument, FromUtf16IsUtf8AndSaysSoWithoutPragmasHtmlLacks) {
  // The four bytes from \xF0 are U+1D11E, which takes two units in UTF-16. The end of the first
  // sentence and the whole second one come after it, so an error in counting positions would move
  // their spans.
  const std::string body = "<p>A a\xC3\xA7\xC3\xA3o \xF0\x9D\x84\x9E come\xC3\xA7ou. Fim.</p>";
  const std::string utf8 = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<!DOCTYPE html>\n" + std::string(kHtml) +
                           "<head><meta charset=\"UTF-16\"/><meta http-equiv=\"Content-Style-Type\" content=\"text/css\"/>"
                           "<title>T</title></head><body>" + body + "</body></html>";
  // Both byte orders must give the same output to the byte.
  for (bool little : {true, false}) {
    const TMarkRun run = Mark(Utf16Bytes(utf8, little, true));
    EXPECT_EQ(run.marked.Xhtml,
              std::string(kDeclaration) + "<!DOCTYPE html>\n" + kHtml +
                  "<head><meta charset=\"utf-8\"/><title>T</title><link rel=\"stylesheet\" type=\"text/css\" "
                  "href=\"estilo.css\"/></head><body><p><span id=\"frase-1\">A a\xC3\xA7\xC3\xA3o \xF0\x9D\x84\x9E "
                  "come\xC3\xA7ou.</span> <span id=\"frase-2\">Fim.</span></p></body></html>");
    ExpectSound(run);
  }
}

TEST(MarkedDocument, FromLatin1IsUtf8AndSaysSo) {
  // Here one byte stands for each accented letter, and it becomes two in the output: \xE7 turns
  // into \xC3\xA7, so positions in the source and in the result drift apart.
  const TMarkRun run = Mark("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" + std::string(kHtml) +
                            "<head><title>T</title></head><body><p>Cora\xE7\xE3o. P\xE3o.</p></body></html>");
  // The input has no doctype, and none is added: the root tag follows the declaration directly.
  EXPECT_EQ(Between(run.marked.Xhtml, "", "<head>"), std::string(kDeclaration) + kHtml);
  EXPECT_EQ(Between(run.marked.Xhtml, "<body>", "</body>"),
            "<p><span id=\"frase-1\">Cora\xC3\xA7\xC3\xA3o.</span> <span id=\"frase-2\">P\xC3\xA3o.</span></p>");
  ExpectSound(run);
}

TEST(MarkedDocument, DeclaresTheNamespacesItsRootLacks) {
  // The aside gets an epub:type, so the epub prefix has to be declared or the result would use an
  // unbound prefix.
  const TMarkRun run = Mark(std::string(kDeclaration) +
                            "<html><head><title>T</title></head><body><aside><p>Caixa.</p></aside>"
                            "<img id=\"\" alt=\"x\"/></body></html>");
  EXPECT_EQ(Between(run.marked.Xhtml, "", "<head>"),
            std::string(kDeclaration) + "<html xmlns:epub=\"http://www.idpf.org/2007/ops\" "
                                        "xmlns=\"http://www.w3.org/1999/xhtml\">");
  // An empty id counts as none and is replaced in place. A second id attribute beside it would
  // make the document ill-formed.
  EXPECT_NE(run.marked.Xhtml.find("<img id=\"frase-2\" alt=\"x\"/>"), std::string::npos) << run.marked.Xhtml;
  ExpectSound(run);
}

TEST(MarkedDocument, OfTheProjectsOwnBooksAreSound) {
  std::vector<std::filesystem::path> documents;
  for (const char* folder : {"data/amostra/OEBPS/Text", "tests/fixtures/books/falado/OEBPS"})
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(LIVRAUD_SOURCE_DIR) / folder))
      if (entry.path().extension() == ".xhtml") documents.push_back(entry.path());
  // Keeps the test from passing without checking anything should the folders lose their documents.
  ASSERT_GE(documents.size(), 6u);
  for (const std::filesystem::path& path : documents) {
    // Binary, so that the positions of the phrases count the bytes as they are on disk.
    std::ifstream file(path, std::ios::binary);
    const std::string xhtml{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // Adds the file's path to failures inside ExpectSound, which could not be told apart
    // otherwise.
    SCOPED_TRACE(path.string());
    const TMarkRun run = Mark(xhtml);
    // With no phrases, the loops of ExpectSound over them would have nothing to check and pass.
    EXPECT_FALSE(run.phrases.empty());
    ExpectSound(run);
  }
}

TEST(MarkedDocument, GivesNoIdToAPhraseItCannotFind) {
  const std::string xhtml = Document("<p>Um.</p>");
  // Three ranges that fit no text: the empty one, one whose end comes before its beginning, and
  // one that runs a byte past the document. Each must still get its entry in Ids, so that the
  // indexes stay parallel.
  const TMarkedDocument marked = MarkPhrases(xhtml, {TSourceRange{}, {0, 5, 2}, {0, 0, xhtml.size() + 1}}, "");
  EXPECT_EQ(marked.Ids, (std::vector<std::string>{"", "", ""}));
  // With no phrase found, the document comes back byte for byte.
  EXPECT_EQ(marked.Xhtml, xhtml);
}

}  // namespace
}  // namespace talking
