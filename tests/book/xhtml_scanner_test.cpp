/*
 * Feeds markup to the converter and compares the exact bytes it returns. Short strings go straight
 * to ConvertXhtml, already in the encoding of the run, while the later tests hand undecoded file
 * bytes to ConvertXhtmlDocument and often use the direct call as the reference. The run carries
 * the encoding, the image list and the link and target tables from one conversion to the next, so
 * the order of calls within a test matters wherever these are filled. The document role decides
 * which links are collected and how much of the text is kept.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "book/lvvars.h"
#include "book/xhtml_file.h"
#include "book/xhtml_scanner.h"
#include "platform/cp1252.h"
#include "tests/xml/encoding_forms.h"

namespace book {
namespace {

// The framework builds a new fixture for each test, so every test starts from a default run, which
// converts to Windows-1252 without extracting images.
class XhtmlScanner : public ::testing::Test {
 protected:
  TBookRun Run;
};

// What is printed when a case fails. The strings hold raw bytes, so a literal is split wherever
// the character after a hexadecimal escape is itself a hexadecimal digit and would be taken into
// it.
struct TScanCase {
  const char* What;
  std::string Input;
  std::string Expected;
};

TEST_F(XhtmlScanner, ConvertsDocumentsWithoutImagesOrTargets) {
  // Entity names depend on letter case: &hellip; gives the single byte 85 but &HELLIP; gives three
  // dots, and &nbsp; gives A0 but &NBSP; a plain blank. A closing title cuts the text from the
  // first #$# on, so a#$#b before a title leaves only a; with no such mark, everything before it
  // goes. In the last case the 300 letters of the alt text use up the 255 characters kept of a
  // tag, src is lost and no image is reported.
  const TScanCase cases[] = {
      {"accented entity keeps the case of its first letter", "&aacute;&Aacute;&ccedil;", "\xE1\xC1\xE7"},
      {"HTML names in their own spelling", "[&nbsp;&amp;&lt;&hellip;&mdash;&laquo;&ccedil;]", "[\xA0&<\x85\x97\xAB\xE7]"},
      {"upper-case names", "&NBSP;x&HELLIP;&AMP;&LT;&GT;&QUOT;", " x...&<>\""},
      {"an ampersand in running text stays", "Tom & Jerry; ok", "Tom & Jerry; ok"},
      {"an unknown name is kept and ends at its own semicolon", "&a;b;c&X-1;", "&a;b;c&X-1;"},
      {"an entity without semicolon is kept as written", "x&AMP", "x&AMP"},
      {"a bare ampersand at the end", "x&", "x&"},
      {"BR/ is BR", "a<br/>b", "a\r\n\r\nb"},
      {"BR with a blank before the slash", "a<br />b", "a\r\n\r\nb"},
      {"P breaks a line, /P too and cells get a blank where words meet", "<p>x</p><td>a</td><td>b</td>",
       "\r\nx\r\na b"},
      {"P with a fragment outside the table of contents", "<p class=\"a#b\">x", "x"},
      {"headings and tables", "<h1>T</h1><h5>U</h5><h6>V</h6><table><tr>c</table>",
       "\r\nT\r\n\r\nU\r\nV\r\n\r\nc\r\n"},
      {"a line break inside a tag parts its words", "<img\nsrc=\"a.jpg\" alt=\"x\"/>z", "\r\n ~ Imagem X z"},
      {"a '>' in running text repeats the last tag", "<i>>x", "\r\n  <II> \r\n  <II> x"},
      {"italic and bold marks", "<i>x</i><b>y</b>", "\r\n  <II> x\r\n <FI>  \r\n  <IN> y\r\n <FN>  "},
      {"list items and rules", "<li>x<hr>", "\r\n. x\r\n- - - - -"},
      {"HR/ is HR", "<hr/>", "\r\n- - - - -"},
      {"source line ends become blanks and leading blanks go", "a\r\n   b\nc", "a b c"},
      {"inside PRE line ends stay but leading blanks go", "<pre>a\n   b\r  c\r\n</pre>d", "a\r\nb\r\nc\r\nd"},
      {"a line end ends an entity name", "&\n;x;&\r;y;&\r\n;z", "& ;x;& ;y;& ;z"},
      {"line ends inside tags part the name from the attributes", "<p\r\nclass=\"a#b\">x<p\rclass=\"#\">y", "x\r\ny"},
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
       "<img src=\"capa.jpg\" alt=\"Capa do livro\"/>x", "\r\n ~ Imagem CAPA DO LIVRO x"},
      {"image without alt text", "<img src=\"x.jpg\">", "\r\n ~ Imagem "},
      {"tag text past 255 characters is dropped",
       "<img alt=\"" + std::string(300, 'a') + "\" src=\"x.jpg\">", ""},
  };
  // One run serves all cases, so a conversion must not leave anything behind that changes the next
  // one.
  for (const TScanCase& c : cases) EXPECT_EQ(ConvertXhtml(Run, c.Input, TDocumentRole::Plain), c.Expected) << c.What;
}

TEST_F(XhtmlScanner, DecodesEveryReferenceABrowserWould) {
  // References 128 to 159 are taken as Windows-1252 codes, so 151 gives 97, the same byte as 8212.
  // Zero, surrogates and values above 10FFFF give a question mark, but a reference that is not a
  // number stays as written. Entities declared in the document may use one another: livro expands
  // O, its own text and C. One that refers to itself is cut at a fixed depth, leaving nested
  // brackets with nothing inside.
  const TScanCase cases[] = {
      {"the five XML entities", "&amp;&lt;&gt;&quot;&apos;", "&<>\"'"},
      {"decimal and hexadecimal references", "&#233;&#xE9;&#XC9;&#8212;&#x2014;&#160;", "\xE9\xE9\xC9\x97\x97\xA0"},
      {"128 to 159 are the Windows-1252 characters", "sop&#151;wan&#128;", "sop\x97wan\x80"},
      {"folded when the code page lacks them", "magni&#xFB01;que &#x151;&#x142; &#xFF21;", "magnifique ol A"},
      {"no character at all", "&#0;&#xD800;&#x110000;", "???"},
      {"not a number is kept", "&#12a;&#;", "&#12a;&#;"},
      {"the short table keeps its matches", "&NBSP;&MDASH;&utrema;&Aacute;&Quot;", " -\xFC\xC1\""},
      {"a name that is not valid without its semicolon", "&amp &nbsp", "&amp &nbsp"},
      {"entities of the internal subset, their values resolved",
       "<!DOCTYPE html [\n<!ENTITY O \"&#x201C;\">\n<!ENTITY C '&#x201D;'>\n"
       "<!ENTITY livro \"&O;Dom &amp; Casmurro&C;\">\n<!ENTITY % p \"x\">\n]>\n"
       "<p>&O;Oh dear!&C; &livro;</p>",
       " \r\n\x93Oh dear!\x94 \x93" "Dom & Casmurro\x94"},
      {"a self-referring entity stops", "<!DOCTYPE x [<!ENTITY a \"[&a;]\">]>&a;", "[[[[[[[[]]]]]]]]"},
  };
  for (const TScanCase& c : cases) EXPECT_EQ(ConvertXhtml(Run, c.Input, TDocumentRole::Plain), c.Expected) << c.What;
}

TEST_F(XhtmlScanner, SeparatesWordsWhereABrowserStartsALineOrLeavesSpace) {
  // Block tags ask for a new line rather than write one each, so nested or empty blocks add no
  // blank lines, and a block at the very start adds none. P differs and breaks even at the start.
  // A cell adds a blank only where none stands yet: d, a source blank and a cell opening with its
  // own blank give two blanks, not three. Pieces of one SVG text join without a blank, so av and
  // ec become avec.
  const TScanCase cases[] = {
      {"a minified paragraph",
       "um<br/>dois<BR/>tres<br>quatro<hr/>cinco<HR/>seis<img src=\"x.png\" alt=\"foto\"/>sete</p>"
       "<div>oito</div><div>nove</div><li>dez</li><li>onze</li><td>doze</td><td>treze</td>",
       "um\r\n\r\ndois\r\n\r\ntres\r\n\r\nquatro\r\n- - - - -cinco\r\n- - - - -seis\r\n ~ Imagem FOTO sete"
       "\r\noito\r\nnove\r\n. dez\r\n. onze\r\ndoze treze"},
      {"SVG text lines", "<svg><text>Pouy</text><text>Derni\xE8res</text></svg>", "Pouy\r\nDerni\xE8res"},
      {"an SVG description before a text line", "<svg><desc>nota</desc><text>Primeira</text></svg>", "nota\r\nPrimeira"},
      {"a blank where one is already there", "<td>c</td>\n<td>d</td> <td> e</td>", "c d  e"},
      {"upper-case tags with attributes", "<P CLASS=\"x\">a<BR CLASS=\"y\"/>b<I>c</I>", "\r\na\r\n\r\nb\r\n  <II> c\r\n <FI>  "},
      {"a verse per block, blanks between the blocks",
       "<div class=\"poema\">\n\t<div>Verso um,</div>\n\t<div>verso <i>dois</i>;</div>\n\t\t<div>verso tr\xEAs.</div>\n</div>",
       "Verso um,\r\nverso \r\n  <II> dois\r\n <FI>  ;\r\nverso tr\xEAs. "},
      {"terms and definitions", "<dl>\n<dt>Termo</dt>\n<dd>Defini\xE7\xE3o.</dd>\n<dt>Outro</dt> <dd>Mais.</dd></dl>",
       "Termo\r\nDefini\xE7\xE3o.\r\nOutro\r\nMais."},
      {"sections, quotations and figures",
       "x<section><h2>T</h2>\n<p>a</p></section>\n<blockquote>b</blockquote> <figure><figcaption>c</figcaption></figure>d",
       "x\r\nT\r\n \r\na\r\nb\r\nc\r\nd"},
      {"blanks between nested blocks add no empty lines",
       "<div>\n\n<div>\n<div>a</div>\n\n</div>\n</div>\n<div>b</div>\n<div>\n</div><div>c</div>", "a\r\nb\r\nc"},
      {"the pieces of one SVG line join, a new text element is a new line",
       "<svg><text><tspan>av</tspan><tspan>ec Thierry</tspan></text>\n<text x=\"0\">linha</text></svg>",
       "avec Thierry\r\nlinha"},
  };
  for (const TScanCase& c : cases) EXPECT_EQ(ConvertXhtml(Run, c.Input, TDocumentRole::Plain), c.Expected) << c.What;
}

TEST_F(XhtmlScanner, ShowsNothingABrowserHides) {
  // A comment ends at the first --> and at nothing less: a lone > or a -- followed by a blank
  // stays inside it. The four characters after <! in the empty comment already open and close it.
  // Quotes shield a > in an attribute, so the tag ends only after the closing quote.
  const TScanCase cases[] = {
      {"a comment, markup inside it too", "a<!-- <p>velho</p> > ainda -->b<!---->c<!-- - -- --->d", "abcd"},
      {"a comment across a line end", "a<!--\r\n x\n-->b", "ab"},
      {"conditional comments", "<!--[if IE]>hidden<![endif]-->shown", "shown"},
      {"processing instructions", "<?xml version=\"1.0\"?><?estilo a=\"x>y\" ?>z", "z"},
      {"a '>' inside an attribute value", "<a title=\"2 > 1\">um</a><span title='<b>'>dois</span>", "\r\numdois"},
      {"the value of a quoted alt text stays whole", "<img alt=\"a > b\" src=\"x.jpg\"/>z", "\r\n ~ Imagem A > B z"},
  };
  for (const TScanCase& c : cases) EXPECT_EQ(ConvertXhtml(Run, c.Input, TDocumentRole::Plain), c.Expected) << c.What;
}

TEST_F(XhtmlScanner, MathmlBecomesALineAReaderCanFollow) {
  // The book's own wording wins over the structure: alttext first, then an annotation in plain
  // text, even when a TeX one comes before it. Otherwise the formula is spelled out, with
  // parentheses around a group of several parts, as in x^(n + 1), and around both halves of a
  // fraction. Blanks part the formula from the words next to it, but an empty one adds nothing. A
  // formula left open is still written at the end of the input.
  const TScanCase cases[] = {
      {"the alt text the book gives",
       "<p>Seja <math alttext=\"x ao quadrado\"><msup><mi>x</mi><mn>2</mn></msup></math> dado.</p>",
       "\r\nSeja x ao quadrado dado."},
      {"a text annotation, plain text first",
       "<math><semantics><mrow><mi>a</mi><mo>+</mo><mi>b</mi></mrow>"
       "<annotation encoding=\"application/x-tex\">a+b</annotation>"
       "<annotation encoding=\"text/plain\">a mais b</annotation></semantics></math>",
       "a mais b"},
      {"fractions, roots and subscripts",
       "<math><mrow><msub><mi>y</mi><mi>i</mi></msub><mo>=</mo><mfrac><mn>1</mn>"
       "<msqrt><msub><mi>&#x3B4;</mi><mi>i</mi></msub></msqrt></mfrac></mrow></math>",
       "y_i = (1)/(raiz(?_i))"},
      {"superscripts of a group, roots with an index, rows in order",
       "<math>\n  <msup><mi>x</mi><mrow><mi>n</mi><mo>+</mo><mn>1</mn></mrow></msup>\n  <mo>&#x2264;</mo>"
       "<mroot><mi>x</mi><mn>3</mn></mroot><msubsup><mi>a</mi><mn>0</mn><mn>2</mn></msubsup></math>",
       "x^(n + 1) <= raiz[3](x) a_0^2"},
      {"a namespace prefix", "x<m:math><m:mfrac><m:mi>a</m:mi><m:mi>b</m:mi></m:mfrac></m:math>y", "x (a)/(b) y"},
      {"a matrix", "<math><mtable><mtr><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd></mtr>"
       "<mtr><mtd><mi>c</mi></mtd><mtd><mi>d</mi></mtd></mtr></mtable></math>", "a, b; c, d"},
      {"an empty formula", "a<math/>b<math></math>c", "abc"},
      {"a formula left open", "a <math><mi>x</mi><mo>+</mo><mn>1", "a x + 1"},
  };
  for (const TScanCase& c : cases) EXPECT_EQ(ConvertXhtml(Run, c.Input, TDocumentRole::Plain), c.Expected) << c.What;
  // Set only after the table, whose expected results need Windows-1252, where the delta turns into
  // a question mark and the less-or-equal sign into <=.
  Run.Encoding = TTextEncoding::Utf8;
  EXPECT_EQ(ConvertXhtml(Run, "<math><msub><mi>&#x3B4;</mi><mi>i</mi></msub><mo>&#x2264;</mo><mn>1</mn></math>",
                         TDocumentRole::Plain),
            "\xCE\xB4_i \xE2\x89\xA4 1")
      << "the book's symbols kept in UTF-8";
}

TEST_F(XhtmlScanner, FindsEveryMarkupCharacterWhereverItStandsInALongRun) {
  // Runs of plain text are searched many bytes at a time; each markup character must still be
  // found at every offset, and bytes above 127 are plain text.
  const std::pair<std::string, std::string> pieces[] = {
      {"&AMP;", "&"}, {"<br />", "\r\n\r\n"}, {"\r\n", " "}, {"\n", " "}, {"\r", " "}, {">", ""}};
  // The lone > must give nothing here, although a > in running text repeats the last tag. It
  // follows the <br /> rounds on the same run, so the last tag must not survive from one
  // conversion to the next.
  for (const auto& [piece, converted] : pieces) {
    for (size_t offset = 0; offset < 40; ++offset) {
      // Odd offsets fill with a letter and even ones with E9, a byte that is negative where char
      // is signed. The forty letters behind the piece keep it away from the end of the input.
      const std::string before(offset, offset % 2 ? 'a' : '\xE9'), after(40, 'b');
      EXPECT_EQ(ConvertXhtml(Run, before + piece + after, TDocumentRole::Plain), before + converted + after)
          << "piece " << piece << " at offset " << offset;
    }
  }
}

TEST_F(XhtmlScanner, NumbersImagesThroughTheBookWhenImagesAreWanted) {
  // Wanting images changes the mark from alt text to a number, and the output file and base name
  // give the folder for the listed paths.
  Run.ExtractImages = true;
  Run.OutputFile = "/home/leitor/livros/livro.txt";
  Run.OutputBase = "LIVRO";
  // Only the last part of src is kept, whether it is divided by slashes or backslashes.
  EXPECT_EQ(ConvertXhtml(Run, "<img src=\"../Images/capa.jpg\" alt=\"c\"/>x", TDocumentRole::Plain), "\r\n~ Imagem 1 \r\nx");
  EXPECT_EQ(ConvertXhtml(Run, "<img alt=\"f\" src=\"Images\\fig.png\">", TDocumentRole::Plain), "\r\n~ Imagem 2 \r\n");
  EXPECT_EQ(ConvertXhtml(Run, "<img src=\"/abs/pic.gif\">", TDocumentRole::Plain), "\r\n~ Imagem 3 \r\n");
  // SRC as a bare value still counts as an image: it takes a number and is listed with the folder
  // alone.
  EXPECT_EQ(ConvertXhtml(Run, "<img data=SRC>", TDocumentRole::Plain), "\r\n~ Imagem 4 \r\n");
  // ASSERT stops the test here, since the lines below index the list.
  ASSERT_EQ(Run.Images.size(), 4u);
  // The count is the number the next image will get, so it is one more than the images listed.
  EXPECT_EQ(Run.ImageCount, 5);
  EXPECT_EQ(Run.Images[0].Label, "~ Imagem 1 ");
  EXPECT_EQ(Run.Images[0].Path, "/home/leitor/livros/IMAGEM_LIVRO/capa.jpg");
  EXPECT_EQ(Run.Images[1].Path, "/home/leitor/livros/IMAGEM_LIVRO/fig.png");
  EXPECT_EQ(Run.Images[2].Path, "/home/leitor/livros/IMAGEM_LIVRO/pic.gif");
  EXPECT_EQ(Run.Images[3].Path, "/home/leitor/livros/IMAGEM_LIVRO/");
  // named as the copy is written: own letter case, percent-decoded, any script
  ConvertXhtml(Run, "<IMG ALT=\"a&amp;b\" SRC=\"Imagens/Capa%20Nova.PNG\"/><img src=\"%E5%9B%B3.png\"/>", TDocumentRole::Plain);
  EXPECT_EQ(Run.Images[4].Path, "/home/leitor/livros/IMAGEM_LIVRO/Capa Nova.PNG");
  // The three percent-encoded bytes are one character that Windows-1252 lacks, so they fold to a
  // single question mark.
  EXPECT_EQ(Run.Images[5].Path.substr(Run.Images[5].Path.rfind('/') + 1), "?.png");
}

TEST_F(XhtmlScanner, ContentsLinksAreCollectedAndShowTheirEntrysNumber) {
  const std::string contents =
      "<p><a href=\"cap1.xhtml#sec1\">Um</a></p>"
      "<p><a href=\"cap1.xhtml#sec10\">Dez</a></p>"
      "<p><a href=\"cap3.xhtml\">Tr&ecirc;s\n<b>!</b></a></p><a href=\"http://x.org/\">fora</a>";
  std::vector<TContentsLink> links;
  // The run only points to the list; ConvertXhtml appends each contents link to it as it reads.
  Run.Targets.Links = &links;
  // Numbers go to links by position, the first number to the first link. The fourth link has none
  // left and is shown without a (Local n).
  Run.Targets.LinkNumbers = {1, 2, 3};
  // A link with a # in its href stays on the line its paragraph opened, while one without it
  // breaks the line once more, hence the empty line before the third entry.
  EXPECT_EQ(ConvertXhtml(Run, contents, TDocumentRole::TableOfContents),
            "\r\nUm (Local 1)\r\nDez (Local 2)\r\n\r\nTr\xEAs \r\n  <IN> !\r\n <FN>   (Local 3)\r\nfora");
  // The collected text is one line: each CR and LF becomes a blank and the ends are trimmed. A
  // blank, CR, LF and two blanks before <IN> therefore make five blanks.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"cap1.xhtml#sec1", "Um"}, {"cap1.xhtml#sec10", "Dez"}, {"cap3.xhtml", "Tr\xEAs     <IN> !   <FN>"},
      {"http://x.org/", "fora"}};
  std::vector<std::pair<std::string, std::string>> got;
  for (const TContentsLink& link : links) got.emplace_back(link.Href, link.Text);
  EXPECT_EQ(got, expected);
  // The list is still attached, so only the role keeps this second pass from adding to it; the
  // size checked below must stay at four.
  EXPECT_EQ(ConvertXhtml(Run, contents, TDocumentRole::Plain), "\r\nUm\r\nDez\r\n\r\nTr\xEAs \r\n  <IN> !\r\n <FN>  \r\nfora")
      << "links of another document are no contents";
  EXPECT_EQ(links.size(), 4u);
}

TEST_F(XhtmlScanner, OnlyTheTocNavOfTheNavigationDocumentHoldsContentsLinksAndItsPageListPages) {
  const std::string navigation =
      "<head><title>Sum&aacute;rio</title></head><body>"
      "<nav epub:type=\"toc\" id=\"toc\"><h1>Sum&aacute;rio</h1><ol><li><a href=\"a.xhtml\">Abertura</a></li>"
      "<li><a href=\"v.xhtml#partida\">Viagem</a></li></ol></nav>"
      "<nav epub:type='landmarks' hidden=\"\"><ol><li><a epub:type=\"bodymatter\" href=\"v.xhtml#inicio\">In&iacute;cio</a></li></ol></nav>"
      "<nav epub:type=\"page-list\"><a href=\"v.xhtml#p1\">1</a></nav></body>";
  // Abertura gets a line of its own because its href has no #, while Viagem stays behind its
  // bullet.
  const std::string tocText = "\r\nSum\xE1rio\r\n\r\n. \r\nAbertura\r\n. Viagem";
  // Navigation keeps the whole text but takes contents links from the toc nav alone.
  // NavigationOnly keeps just the text of that nav, yet still collects the page list it does not
  // show. TableOfContents takes links from everywhere, landmarks and pages included, and fills no
  // page list; Plain collects nothing.
  const struct {
    TDocumentRole Role;
    std::string Text;
    std::vector<std::string> Links, Pages;
  } cases[] = {
      {TDocumentRole::Navigation, tocText + "\r\n. In\xED" "cio\r\n1", {"a.xhtml", "v.xhtml#partida"}, {"v.xhtml#p1"}},
      {TDocumentRole::NavigationOnly, tocText, {"a.xhtml", "v.xhtml#partida"}, {"v.xhtml#p1"}},
      {TDocumentRole::TableOfContents, tocText + "\r\n. In\xED" "cio\r\n1",
       {"a.xhtml", "v.xhtml#partida", "v.xhtml#inicio", "v.xhtml#p1"}, {}},
      {TDocumentRole::Plain, tocText + "\r\n. In\xED" "cio\r\n1", {}, {}},
  };
  for (const auto& c : cases) {
    // New lists for each role, so that a role which collects nothing is seen as empty instead of
    // keeping the links of the case before.
    std::vector<TContentsLink> links, pages;
    Run.Targets.Links = &links;
    Run.Targets.PageLinks = &pages;
    EXPECT_EQ(ConvertXhtml(Run, navigation, c.Role), c.Text) << static_cast<int>(c.Role);
    std::vector<std::string> linkHrefs, pageHrefs;
    for (const TContentsLink& link : links) linkHrefs.push_back(link.Href);
    for (const TContentsLink& link : pages) pageHrefs.push_back(link.Href);
    EXPECT_EQ(linkHrefs, c.Links) << static_cast<int>(c.Role);
    EXPECT_EQ(pageHrefs, c.Pages) << static_cast<int>(c.Role);
  }
  // With this role text outside a toc nav is dropped, so a document without one gives nothing; a
  // nav never closed runs to the end of the input.
  EXPECT_EQ(ConvertXhtml(Run, "<p>sem sum&aacute;rio</p>", TDocumentRole::NavigationOnly), "") << "no toc nav";
  EXPECT_EQ(ConvertXhtml(Run, "x<nav epub:type=\"toc\">y", TDocumentRole::NavigationOnly), "\r\ny") << "an open toc nav";
}

// An element whose id is exactly a target's gets its marks, whatever its tag; a link that names
// the target in running text gets none.
TEST_F(XhtmlScanner, TargetsAreMarkedAtTheElementWithTheirIdExactly) {
  // One id may carry several numbers, and Fim gets marks 3 and 4 in that order. The traps are sec1
  // as the beginning of sec10, fim in another letter case, and data-id, which is not an id.
  Run.Targets.ById = {{"sec1", {1}}, {"sec10", {2}}, {"Fim", {3, 4}}, {"nada", {5}}};
  EXPECT_EQ(ConvertXhtml(Run,
                         "<h2 id=\"sec1\">Um</h2><section class=\"c\"\n id='sec10'><p>x <a href=\"#sec1\">ver</a></p>"
                         "</section><span id=\"fim\">n\xE3o</span><div data-id=\"Fim\" id=\"Fim\">y</div>",
                         TDocumentRole::Plain),
            "\r\n\r\n~ Local 1\r\nUm\r\n\r\n~ Local 2\r\n\r\nx ver\r\nn\xE3o\r\n~ Local 3\r\n\r\n~ Local 4\r\ny");
  // Marked records the numbers whose marks were placed, in document order. Number 5 is absent
  // because no element has the id nada.
  EXPECT_EQ(Run.Targets.Marked, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(XhtmlScanner, PageBreaksGetALineOfTheirOwn) {
  // Ids from the page list with the labels they stand for; they turn an element into a page break
  // even when it has no type or title of its own.
  Run.Targets.PagesById = {{"p9", "9"}, {"p7", "7"}};
  // The label comes from the title, the aria-label with its blanks trimmed, the element's text or
  // the page list. The type is matched as a whole word in a list, so pagebreak other counts and
  // pagebreaker does not.
  const TScanCase cases[] = {
      {"by its title", "fim da p\xE1gina<span epub:type=\"pagebreak\" id=\"p7\" title=\"7\"/>seguinte",
       "fim da p\xE1gina\r\n~ P\xE1gina 7\r\nseguinte"},
      {"by its label", "a<span role=\"doc-pagebreak\" aria-label=\" viii \"></span>b", "a\r\n~ P\xE1gina viii\r\nb"},
      {"by its text", "<p>a</p><div epub:type=\"pagebreak\">12</div><p>b</p>", "\r\na\r\n~ P\xE1gina 12\r\n\r\nb"},
      {"among other types", "a<hr epub:type=\"pagebreak other\" title=\"3\"/>b", "a\r\n- - - - -\r\n~ P\xE1gina 3\r\nb"},
      {"named by the page list", "a<span id=\"p9\"/>b", "a\r\n~ P\xE1gina 9\r\nb"},
      {"not a page break", "a<span epub:type=\"pagebreaker\" title=\"x\"/>b", "ab"},
  };
  for (const TScanCase& c : cases) EXPECT_EQ(ConvertXhtml(Run, c.Input, TDocumentRole::Plain), c.Expected) << c.What;
}

// Whole documents, as read from the archive: decoded from UTF-8, with a line end after the last line.
class XhtmlFile : public XhtmlScanner {
 protected:
  // Starts with old text in the output string, so a conversion that appended to it instead of
  // replacing it would fail.
  std::string Convert(const std::string& bytes) {
    std::string text = "the text of an earlier document, whose storage is reused";
    ConvertXhtmlDocument(Run, bytes, TDocumentRole::Plain, text);
    return text;
  }
};

TEST_F(XhtmlFile, DecodesUtf8IntoTheCodePage) {
  const TScanCase cases[] = {
      {"byte-order mark dropped, final line end added", "\xEF\xBB\xBFx", "x "},
      {"an empty file", "", ""},
      {"Latin-1 and Windows-1252 letters", "\xC3\xA7\xC3\xA3o \xE2\x82\xAC \xE2\x80\x94\n",
       "\xE7\xE3o \x80 \x97 "},
      {"characters outside the code page", "\xE2\x86\x92 \xF0\x9F\x98\x80\r\n", "-> ? "},
      {"malformed bytes", "a\xFF\xC3(\xE2\x82\r\n", "a?" "?(?? "},
      {"overlong and surrogate forms", "\xC0\xAF\xED\xA0\x80\r\n", "????? "},
      {"an unfinished entity name at the end is kept", "x&AMP", "x&AMP "},
      {"folded after the markup is read: arrows stay text",
       "a \xE2\x86\x90 b volta. Dois: x \xE2\x86\x92 y \xE2\x89\xA0 z<i>&#x2194;</i>\n",
       "a <- b volta. Dois: x -> y != z\r\n  <II> <->\r\n <FI>   "},
      {"invisible format characters vanish", "ca\xC2\xADsa&shy;men\xE2\x81\xA0to \xE2\x9D\xA4\xEF\xB8\x8F ok\n",
       "casamento ? ok "},
      {"ligatures, letters with accents the code page lacks, full-width forms",
       "magni\xEF\xAC\x81que \xC5\x91\xC5\x82 \xEF\xBC\xA1\xEF\xBC\x91\n", "magnifique ol A1 "},
  };
  for (const TScanCase& c : cases) EXPECT_EQ(Convert(c.Input), c.Expected) << c.What;
}

TEST_F(XhtmlFile, InUtf8KeepsWellFormedTextAndMarksEveryOtherByte) {
  Run.Encoding = TTextEncoding::Utf8;
  // Unlike in Windows-1252, the ligature, the accented letters and the emoji stay as they are.
  // Malformed input is treated alike, one question mark per byte, and a zero-width space becomes a
  // real blank while the joiner after b vanishes.
  const TScanCase cases[] = {
      {"byte-order mark dropped", "\xEF\xBB\xBF\xC3\xA7\xE2\x82\xAC \xF0\x9F\x98\x80\n", "\xC3\xA7\xE2\x82\xAC \xF0\x9F\x98\x80 "},
      {"malformed bytes", "a\xFF\xC3(\xE2\x82\r\n", "a?" "?(?? "},
      {"overlong and surrogate forms", "\xC0\xAF\xED\xA0\x80\r\n", "????? "},
      {"nothing folded", "magni\xEF\xAC\x81que \xC5\x91\r\n", "magni\xEF\xAC\x81que \xC5\x91 "},
      {"invisible format characters vanish, the zero-width space parts words",
       "ca\xC2\xADsa&shy;men\xE2\x81\xA0to \xE2\x9D\xA4\xEF\xB8\x8F a\xE2\x80\x8B" "b&#x200D;\n",
       "casamento \xE2\x9D\xA4 a b "},
  };
  for (const TScanCase& c : cases) EXPECT_EQ(Convert(c.Input), c.Expected) << c.What;
}

TEST_F(XhtmlFile, GivesTheSameTextWhereverTheReadingPiecesBreak) {
  // Sequences that straddle the 64 KiB pieces the file is read in: a multi-byte character, a CR LF
  // pair, blanks after a line end, entity names, a tag.
  const std::string straddling[] = {"\xE2\x82\xAC", "\r\n    x", "&AMP;", "&" + std::string(300, 'q') + ";",
                                    "<I>", "\xC3\xA7", "\r", "&a\r\n;z;"};
  std::string content = "\xEF\xBB\xBF";
  // Counted from the start of the file, byte-order mark included, because the pieces are cut from
  // the raw bytes.
  size_t boundary = 1 << 16;
  // Filling stops half a piece before the boundary. The euro sign has three bytes, so it starts at
  // byte 65535 with its other two in the next piece; the lone CR has half a length of zero and
  // comes first in its piece.
  for (const std::string& piece : straddling) {
    while (content.size() < boundary - piece.size() / 2) content += content.size() % 61 ? 'a' : ' ';
    content += piece;
    boundary += 1 << 16;
  }
  content += "fim\n";
  // The reference is converted in one go from a string already decoded, without the three bytes of
  // the mark. The content ends in a line end, so the one added to files makes no difference.
  EXPECT_EQ(Convert(content), ConvertXhtml(Run, platform::Utf8ToCp1252(content.substr(3)), TDocumentRole::Plain));
  Run.Encoding = TTextEncoding::Utf8;
  EXPECT_EQ(Convert(content), ConvertXhtml(Run, content.substr(3), TDocumentRole::Plain));
}

TEST_F(XhtmlFile, AWordAcrossAPieceBoundaryStaysWholeAfterEveryKindOfTag) {
  const std::string before[] = {"</p> ",     "</div>\n\t", "<div>",  "<span/>",       "<span></span>", "<br/>",
                                "</li>\r\n", "<td>",       "</td> ", "<i>",           "</b> ",         "<!-- c -->",
                                "<?pi?> ",   "<a title=\"2 > 1\">", "&amp; ", "</h2>\n"};
  for (const std::string& tag : before) {
    // The filling ends at 65536 less the tag's length less 4; a blank and the tag then bring it to
    // 65533. The word therefore breaks as The and orem, whatever the length of the tag.
    std::string content = "<p>";
    while (content.size() < (1 << 16) - tag.size() - 4) content += content.size() % 61 ? 'a' : ' ';
    content += " " + tag + "Theorem linearly</p>\n";
    const std::string text = Convert(content), whole = ConvertXhtml(Run, content, TDocumentRole::Plain);
    // Failure messages show only the last 60 bytes, where the word stands; the minimum keeps the
    // start from going below zero for a short text.
    const size_t near = text.size() - std::min<size_t>(text.size(), 60);
    EXPECT_NE(text.find("Theorem linearly"), std::string::npos) << tag << ": " << text.substr(near);
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both texts of some 64 KiB.
    EXPECT_TRUE(text == whole) << tag << ": " << text.substr(near) << " | " << whole.substr(near);
  }
}

TEST_F(XhtmlFile, ReadsUtf16LikeTheSameDocumentInUtf8) {
  // A surrogate pair, a CR LF pair and a tag start on the last unit of a 64 KiB piece when there is
  // no byte-order mark, and on the first unit of the next one when there is.
  const std::u32string straddling[] = {U"\U0001F600", U"\r\n    x", U"<I>", U"\u00E7\u20AC"};
  std::u32string content = U"<p>";
  // Counted in UTF-16 units of two bytes, so 1 << 15 of them fill one 64 KiB piece.
  size_t boundary = 1 << 15;
  for (const std::u32string& piece : straddling) {
    while (content.size() < boundary - 1) content += content.size() % 61 ? U'a' : U' ';
    content += piece;
    boundary += 1 << 15;
  }
  content += U"&ccedil;\u00E3o fim</p>\n";
  // The UTF-8 form gives the reference result, and the four UTF-16 forms, in either byte order and
  // with or without a mark, must equal it.
  const std::string expected = Convert(Encode(content, Form::Utf8, false));
  // Makes sure the reference is real text: the c with cedilla and the euro sign must be there as
  // E7 80, or four equal but empty results would pass.
  EXPECT_NE(expected.find("\xE7\x80"), std::string::npos);
  EXPECT_EQ(Convert(Encode(content, Form::LittleEndian, true)), expected);
  EXPECT_EQ(Convert(Encode(content, Form::BigEndian, true)), expected);
  EXPECT_EQ(Convert(Encode(content, Form::LittleEndian, false)), expected) << "declared, without a mark";
  EXPECT_EQ(Convert(Encode(content, Form::BigEndian, false)), expected) << "declared, without a mark";
}

}  // namespace
}  // namespace book
