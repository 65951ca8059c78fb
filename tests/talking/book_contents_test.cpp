/*
 * Checks the three readers that take a book's contents and metadata from its XML: the NCX, the nav
 * document and the package file. Contents are compared as flat text made by Listing, where nesting
 * shows only as a level number. The input is UTF-8, while the expected titles are Windows-1252
 * with runs of white space made one space.
 */
#include "talking/book_contents.h"

#include <gtest/gtest.h>

namespace talking {
namespace {

std::string Listing(const std::vector<TContentsLink>& links) {
  std::string out;
  for (const TContentsLink& link : links) out += std::to_string(link.Level) + " " + link.Href + " " + link.Title + "\n";
  return out;
}

// Three nested navPoints give levels 1 to 3, and closing them brings Parte dois back to 1. The
// docTitle and the pageList add no links, and the href keeps its %20 undecoded.
TEST(Contents, NcxNavPointsNestAsLevels) {
  const char* ncx =
      "<?xml version=\"1.0\"?><ncx xmlns=\"http://www.daisy.org/z3986/2005/ncx/\"><head/>"
      "<docTitle><text>Livro</text></docTitle><navMap>"
      "<navPoint id=\"a\"><navLabel><text>Parte\n um</text></navLabel><content src=\"p1.xhtml\"/>"
      "<navPoint id=\"b\"><navLabel><text>Cap\xC3\xADtulo 1</text></navLabel><content src=\"c1.xhtml#s%201\"/>"
      "<navPoint id=\"c\"><navLabel><text>Se\xC3\xA7\xC3\xA3o</text></navLabel><content src=\"c1.xhtml#x\"/>"
      "</navPoint></navPoint></navPoint>"
      "<navPoint id=\"d\"><navLabel><text>Parte dois</text></navLabel><content src=\"p2.xhtml\"/></navPoint>"
      "</navMap><pageList><pageTarget><navLabel><text>1</text></navLabel><content src=\"x\"/></pageTarget>"
      "</pageList></ncx>";
  const std::vector<TContentsLink> links = ReadNcxContents(ncx);
  EXPECT_EQ(Listing(links),
            "1 p1.xhtml Parte um\n2 c1.xhtml#s%201 Cap\xEDtulo 1\n3 c1.xhtml#x Se\xE7\xE3o\n1 p2.xhtml Parte dois\n");
  ASSERT_EQ(links.size(), 4u);
  // TitleMarkup is the label as written, with its line break and UTF-8 bytes, unlike Title.
  EXPECT_EQ(links[0].TitleMarkup, "Parte\n um");
  EXPECT_EQ(links[2].TitleMarkup, "Se\xC3\xA7\xC3\xA3o");
}

// The landmarks and page-list navs are ignored, as is the h1. An item without a link yields no
// entry but still counts as a level, so Dois is at 2 under Sem link.
TEST(Contents, NavListsNestAsLevelsOnlyInTheTocNav) {
  const char* nav =
      "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\"><body>"
      "<nav epub:type=\"landmarks\"><ol><li><a href=\"cover.xhtml\">Capa</a></li></ol></nav>"
      "<nav epub:type=\"toc\"><h1>Sum\xC3\xA1rio</h1><ol><li><a href=\"p1.xhtml\">Parte <em>um</em></a>"
      "<ol><li><a href=\"c1.xhtml\">Um</a><ol><li><a href=\"c1.xhtml#s\">S</a></li></ol></li></ol></li>"
      "<li><span>Sem link</span><ol><li><a href=\"c2.xhtml\">Dois</a></li></ol></li></ol></nav>"
      "<nav epub:type=\"page-list\"><ol><li><a href=\"c1.xhtml#p1\">1</a></li></ol></nav></body></html>";
  EXPECT_EQ(Listing(ReadNavContents(nav)),
            "1 p1.xhtml Parte um\n2 c1.xhtml Um\n3 c1.xhtml#s S\n2 c2.xhtml Dois\n");
}

// The identifier is the one whose id the package's unique-identifier names, here the second. For
// title and creator the first of several is taken.
TEST(Contents, PackageMetadataTakesTheUniqueIdentifier) {
  const char* opf =
      "<package xmlns=\"http://www.idpf.org/2007/opf\" unique-identifier=\"uid\" version=\"3.0\">"
      "<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
      "<dc:identifier id=\"isbn\">978-0</dc:identifier><dc:identifier id=\"uid\">urn:uuid:1</dc:identifier>"
      "<dc:title>O  Livro</dc:title><dc:title>Outro</dc:title><dc:creator>Ana</dc:creator>"
      "<dc:creator>Bia</dc:creator><dc:language>pt-BR</dc:language><dc:publisher>Casa</dc:publisher>"
      "<dc:date>2020-01-02</dc:date></metadata></package>";
  TBookMetadata m = ReadPackageMetadata(opf);
  EXPECT_EQ(m.Title, "O Livro");
  EXPECT_EQ(m.Creator, "Ana");
  EXPECT_EQ(m.Identifier, "urn:uuid:1");
  EXPECT_EQ(m.Language, "pt-BR");
  EXPECT_EQ(m.Publisher, "Casa");
  EXPECT_EQ(m.Date, "2020-01-02");
}

}  // namespace
}  // namespace talking
