/*
 * Checks the navigation document built from a flat list of entries, each with a target, a level, a
 * title and the markup of its label. The levels become nested lists, and the label comes either
 * from the markup or from the title converted to UTF-8.
 */
#include "talking/epub3_navigation.h"

#include <gtest/gtest.h>

namespace talking {
namespace {

// Cuts out the span from the first <ol> to the last </ol>, where 5 is the length of the closing
// tag, and drops line breaks so that the expected lists can be written as one string. A document
// without lists gives an empty string.
std::string Lists(const std::string& document) {
  const std::size_t begin = document.find("<ol>"), end = document.rfind("</ol>");
  if (begin == std::string::npos || end == std::string::npos) return "";
  std::string lists = document.substr(begin, end + 5 - begin);
  std::erase(lists, '\n');
  return lists;
}

TEST(NavigationDocument, NestsTheEntriesByTheirLevels) {
  const std::string document = NavigationDocument(
      "Viagem ao Sert\xE3o", "pt-BR",
      {{"p1.xhtml", 1, "Parte um", ""}, {"p1.xhtml#c1", 2, "Cap\xEDtulo 1", ""}, {"p1.xhtml#d", 3, "Dia & noite", ""},
       {"p1.xhtml#c2", 2, "Cap\xEDtulo 2", ""}, {"", 2, "sem destino", ""}, {"p2.xhtml", 1, "", ""}});
  // The entry without a target is left out, and the one without a title shows its target instead.
  // Title bytes are converted, so ED becomes C3 AD.
  EXPECT_EQ(Lists(document),
            "<ol><li><a href=\"p1.xhtml\">Parte um</a><ol><li><a href=\"p1.xhtml#c1\">Cap\xC3\xADtulo 1</a>"
            "<ol><li><a href=\"p1.xhtml#d\">Dia &amp; noite</a></li></ol></li>"
            "<li><a href=\"p1.xhtml#c2\">Cap\xC3\xADtulo 2</a></li></ol></li>"
            "<li><a href=\"p2.xhtml\">p2.xhtml</a></li></ol>");
  EXPECT_NE(document.find("<nav epub:type=\"toc\" id=\"toc\"><h1>Viagem ao Sert\xC3\xA3o</h1>"), std::string::npos);
  EXPECT_NE(document.find("xml:lang=\"pt-BR\" lang=\"pt-BR\""), std::string::npos);
}

TEST(NavigationDocument, TitlesKeepWhatTheNcxWritesWhenItIsPlainUtf8) {
  struct Case {
    const char *Why, *Markup, *Title, *Written;
  } cases[] = {
      {"letters the code page lacks", "\n  \xD0\x93\xD0\xBB\xD0\xB0\xD0\xB2\xD0\xB0 1 &amp; &#x4E00;\n", "????? 1 & ?",
       "\xD0\x93\xD0\xBB\xD0\xB0\xD0\xB2\xD0\xB0 1 &amp; &#x4E00;"},
      {"a reference the NCX declares", "&cap; um", "Cap\xEDtulo um", "Cap\xC3\xADtulo um"},
      {"bytes that are no UTF-8", "Cap\xEDtulo", "Cap\xEDtulo", "Cap\xC3\xADtulo"},
      {"a navigation document's entry", "", "Dia & noite", "Dia &amp; noite"},
  };
  for (const Case& c : cases) {
    // Markup is kept, with its outer blanks trimmed, when it can stand in the new document.
    // "&cap;" is valid UTF-8 but relies on an entity declared in the NCX, so that case falls back
    // to the title.
    const std::string document = NavigationDocument("T", "pt", {{"a.xhtml", 1, c.Title, c.Markup}});
    EXPECT_NE(document.find(std::string("<a href=\"a.xhtml\">") + c.Written + "</a>"), std::string::npos)
        << c.Why << "\n" << document;
  }
}

TEST(NavigationDocument, ALevelThatJumpsIsOneBelowItsParent) {
  // Levels 2, 4, 1 come out as depths 1, 2, 1: no empty list is opened for a skipped level.
  EXPECT_EQ(Lists(NavigationDocument("T", "pt", {{"a.xhtml", 2, "A", ""}, {"b.xhtml", 4, "B", ""}, {"c.xhtml", 1, "C", ""}})),
            "<ol><li><a href=\"a.xhtml\">A</a><ol><li><a href=\"b.xhtml\">B</a></li></ol></li>"
            "<li><a href=\"c.xhtml\">C</a></li></ol>");
}

}  // namespace
}  // namespace talking
