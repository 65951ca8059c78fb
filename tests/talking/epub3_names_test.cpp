/*
 * Checks how links between files of the archive are computed and how they follow a file that gets
 * a new name. RelativeHref turns two archive paths into a percent-encoded relative link.
 * TEpubNames takes the full list of names, settles the new ones, and then rewrites references in
 * XHTML and CSS, resolving each against the path of the file that holds it.
 */
#include "talking/epub3_names.h"

#include <gtest/gtest.h>

#include "tests/talking/book_hrefs.h"

namespace talking {
namespace {

TEST(RelativeHref, FromOneFileOfTheArchiveToAnother) {
  struct Case {
    const char *From, *To, *Href;
  } cases[] = {
      {"OEBPS/content.opf", "OEBPS/Text/cap1.xhtml", "Text/cap1.xhtml"},
      {"OEBPS/falado/mo1.smil", "OEBPS/Text/cap1.xhtml", "../Text/cap1.xhtml"},
      {"OEBPS/Text/a/b.xhtml", "OEBPS/falado/destaque.css", "../../falado/destaque.css"},
      {"OEBPS/Textos/a.xhtml", "OEBPS/Text/b.xhtml", "../Text/b.xhtml"},  // a folder's name is not a prefix
      {"a.xhtml", "b c#1?.xhtml", "b%20c%231%3F.xhtml"},
      {"x/a.xhtml", "x/tr\xC3\xAAs.xhtml", "tr%C3%AAs.xhtml"},
  };
  // A raw # or ? in a file name would start a fragment or a query, so they become %23 and %3F.
  // Letters outside ASCII are encoded byte by byte: C3 AA gives %C3%AA.
  for (const Case& c : cases) EXPECT_EQ(RelativeHref(c.From, c.To), c.Href) << c.From << " -> " << c.To;
}

TEST(EpubNames, AFileWithBlanksIsRenamedAndEveryReferenceToItFollows) {
  const TEpubNames names({"OEBPS/Text/cap 1.xhtml", "OEBPS/Text/cap_1.xhtml", "OEBPS/Images/a b.png", "OEBPS/Text/c.xhtml"});
  EXPECT_EQ(names.Renamed("OEBPS/Text/cap 1.xhtml"), "OEBPS/Text/cap_1_2.xhtml");  // cap_1.xhtml is taken
  EXPECT_EQ(names.Renamed("OEBPS/Images/a b.png"), "OEBPS/Images/a_b.png");
  EXPECT_EQ(names.Renamed("OEBPS/Text/c.xhtml"), "OEBPS/Text/c.xhtml");
  const std::string document =
      "<p><a href=\"cap%201.xhtml#s2\">here</a>, <a href='c.xhtml'>there</a>"
      "<img src = \"../Images/a%20b.png\"/><image xlink:href=\"../Images/a%20b.png\"/><a href=\"#x\">x</a></p>";
  const std::string style = "@font-face { src: url(../Images/a%20b.png) } p { background: url( 'c.xhtml' ) }"
                            " h1 { background: url(\"../Images/a%20b.png#x\") }";
  // The style sheet's own path is not in the list of names; it serves as the base for ../Images.
  // Quotes, blanks inside url( ) and the #x fragment stay as written.
  EXPECT_EQ(names.Rewritten(style, "OEBPS/Text/estilo.css", talking_test::ResolveHref),
            "@font-face { src: url(../Images/a_b.png) } p { background: url( 'c.xhtml' ) }"
            " h1 { background: url(\"../Images/a_b.png#x\") }");
  EXPECT_EQ(names.Rewritten(document, "OEBPS/Text/c.xhtml", talking_test::ResolveHref),
            "<p><a href=\"cap_1_2.xhtml#s2\">here</a>, <a href='c.xhtml'>there</a>"
            "<img src = \"../Images/a_b.png\"/><image xlink:href=\"../Images/a_b.png\"/><a href=\"#x\">x</a></p>");
}

}  // namespace
}  // namespace talking
