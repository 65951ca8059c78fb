/*
 * Checks the reading of an OPF package and its rewriting as EPUB 3. ReadPackage gives the version,
 * manifest items, spine and toc id. RewritePackage takes the same text with a TPackageChanges,
 * which says which files exist, what to attach to items by id, and which items and metadata to
 * add. The result is compared as exact text, so attribute order and line breaks count.
 */
#include "talking/epub3_package.h"

#include <gtest/gtest.h>

namespace talking {
namespace {

// Holds what has to change on the way to EPUB 3: opf: attributes, three kinds of date, an old
// modified entry, and a file named in manifest, spine and guide that the test declares missing.
constexpr const char* kEpub2Package = R"(<?xml version="1.0" encoding="UTF-8"?>
<package xmlns="http://www.idpf.org/2007/opf" xmlns:opf="http://www.idpf.org/2007/opf" version="2.0" unique-identifier="uid">
<metadata xmlns:dc="http://purl.org/dc/elements/1.1/">
<dc:identifier id="uid" opf:scheme="ISBN">978-85-0000-000-0</dc:identifier>
<dc:title>Viagem</dc:title>
<dc:creator opf:role="aut" opf:file-as="Prado, Helena">Helena Prado</dc:creator>
<dc:date opf:event="publication">2001-05</dc:date>
<dc:date opf:event="modification">2003-01-02</dc:date>
<dc:date>maio de 2001</dc:date>
<meta name="cover" content="capa"/>
<meta property="dcterms:modified">2000-01-01T00:00:00Z</meta>
</metadata>
<manifest>
<item id="c1" href="Text/cap%201.xhtml" media-type="application/xhtml+xml"/>
<item id="falta" href="Text/falta.xhtml" media-type="application/xhtml+xml"/>
<item id="ncx" href="toc.ncx" media-type="application/x-dtbncx+xml"/>
</manifest>
<spine toc="ncx">
<itemref idref="c1"/>
<itemref idref="falta"/>
</spine>
<guide><reference type="toc" title="Sumário" href="Text/falta.xhtml#s"/><reference type="text" href="Text/cap%201.xhtml"/></guide>
</package>
)";

TEST(ReadPackage, ItemsSpineAndToc) {
  const TPackageDocument package = ReadPackage(kEpub2Package);
  EXPECT_EQ(package.Version, "2.0");
  ASSERT_EQ(package.Items.size(), 3u);
  // The href stays percent-encoded as in the manifest; reading does not decode it.
  EXPECT_EQ(package.Items[0].Href, "Text/cap%201.xhtml");
  EXPECT_EQ(package.Items[2].MediaType, "application/x-dtbncx+xml");
  // The spine lists ids in reading order, and falta is among them: reading does not ask whether a
  // file exists.
  EXPECT_EQ(package.Spine, (std::vector<std::string>{"c1", "falta"}));
  EXPECT_EQ(package.Toc, "ncx");
}

TEST(RewritePackage, AnEpub2PackageBecomesAnEpub3One) {
  TPackageChanges changes;
  // Searching for a part of the href also covers the guide's reference, whose target ends in a
  // fragment.
  changes.Present = [](std::string_view href) { return href.find("falta") == std::string_view::npos; };
  // Overlays and Properties are keyed by manifest id, not by href, and both end up as attributes
  // of the item c1.
  changes.Overlays["c1"] = "mo1";
  changes.Properties["c1"] = "mathml";
  // The last field holds the item's properties. Left empty, as here, it writes no properties
  // attribute.
  changes.Added.push_back({"mo1", "falado/mo1.smil", "application/smil+xml", ""});
  changes.Added.push_back({"nav", "sumario.xhtml", "application/xhtml+xml", "nav"});
  changes.Metadata = "<meta property=\"dcterms:modified\">2027-01-03T13:30:00Z</meta>\n";
  const std::string opf = RewritePackage(kEpub2Package, changes);
  const auto holds = [&](const std::string& text) { return opf.find(text) != std::string::npos; };
  EXPECT_TRUE(opf.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<package ")) << opf;
  EXPECT_TRUE(holds("version=\"3.0\"")) << opf;
  EXPECT_FALSE(holds("version=\"2.0\"")) << opf;
  EXPECT_FALSE(holds("opf:")) << opf;  // the namespace's declaration aside, the attributes are gone
  EXPECT_TRUE(holds("<dc:identifier id=\"uid\">978-85-0000-000-0</dc:identifier>")) << opf;
  // The creator had no id, so one is made for the refining entries to point at. The role and the
  // sort name move from attributes into those entries.
  EXPECT_TRUE(holds("<dc:creator id=\"livraud-meta-1\">Helena Prado</dc:creator>"
                    "<meta refines=\"#livraud-meta-1\" property=\"role\" scheme=\"marc:relators\">aut</meta>\n"
                    "<meta refines=\"#livraud-meta-1\" property=\"file-as\">Prado, Helena</meta>\n"))
      << opf;
  // Of the three dates only the publication one stays, without its event. The modification date
  // and the one in free words are dropped.
  EXPECT_TRUE(holds("<dc:date>2001-05</dc:date>")) << opf;
  EXPECT_FALSE(holds("2003-01-02")) << opf;
  EXPECT_FALSE(holds("maio de 2001")) << opf;
  EXPECT_TRUE(holds("<meta name=\"cover\" content=\"capa\"/>")) << opf;
  EXPECT_FALSE(holds("2000-01-01T00:00:00Z")) << opf;
  // The new metadata goes in just before the closing tag, and the old modified entry is gone,
  // which leaves a single one.
  EXPECT_TRUE(holds("<meta property=\"dcterms:modified\">2027-01-03T13:30:00Z</meta>\n</metadata>")) << opf;
  // The rewritten item puts href before id, unlike the source text, so this string depends on the
  // writer's order of attributes.
  EXPECT_TRUE(holds("<item href=\"Text/cap%201.xhtml\" id=\"c1\" media-type=\"application/xhtml+xml\" "
                    "media-overlay=\"mo1\" properties=\"mathml\"/>"))
      << opf;
  EXPECT_FALSE(holds("falta")) << opf;  // the missing item, its spine entry and its guide reference
  EXPECT_TRUE(holds("<reference type=\"text\" href=\"Text/cap%201.xhtml\"/>")) << opf;
  // Added items follow the existing ones in the order they were pushed, ahead of the closing tag.
  EXPECT_TRUE(holds("<item id=\"mo1\" href=\"falado/mo1.smil\" media-type=\"application/smil+xml\"/>\n"
                    "<item id=\"nav\" href=\"sumario.xhtml\" media-type=\"application/xhtml+xml\" properties=\"nav\"/>\n"
                    "</manifest>"))
      << opf;
  // The blank line is where the missing entry stood: the element is removed but the line break
  // around it stays. The toc attribute is kept.
  EXPECT_TRUE(holds("<spine toc=\"ncx\">\n<itemref idref=\"c1\"/>\n\n</spine>")) << opf;
}

}  // namespace
}  // namespace talking
