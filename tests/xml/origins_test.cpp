// Where the text of content and CDATA parts came from, when the parser keeps origins.

#include <gtest/gtest.h>

#include <string>

#include "xml/LibXmlParser.h"

namespace {

// For each text part, the document bytes of each of its text's bytes, parted by '|'; then the
// bytes of every tag part.
std::vector<std::string> Origins(const std::string& document) {
  xml::TXmlParser parser;
  parser.LoadText(document);
  parser.NormalizeContent = false;
  parser.KeepOrigins = true;
  parser.BeginScan();
  const std::string_view text = parser.DocumentText();
  auto bytes = [&](xml::TXmlParser::TOrigin origin) {
    return std::string(text.substr(origin.Begin, origin.End - origin.Begin));
  };
  std::vector<std::string> lines;
  while (parser.NextPart()) {
    if (parser.PartKind == xml::PartContent || parser.PartKind == xml::PartCData) {
      EXPECT_EQ(parser.PartOrigins.size(), parser.PartText.size());
      std::string line;
      for (const auto& origin : parser.PartOrigins) line += (line.empty() ? "" : "|") + bytes(origin);
      lines.push_back(line);
    } else if (parser.PartKind >= xml::PartStartTag) {
      lines.push_back(bytes(parser.PartOrigin()));
    }
  }
  return lines;
}

TEST(XmlOrigins, NameACharacterItsBytesAndAReferenceAllOfIt) {
  EXPECT_EQ(Origins("<a>\xC3\xA9t&amp;&#233;&nbsp;<![CDATA[x\xE2\x80\x94]]></a>"),
            (std::vector<std::string>{"<a>", "\xC3\xA9|t|&amp;|&#233;|&nbsp;|&nbsp;|&nbsp;|&nbsp;",
                                      "x|\xE2\x80\x94", "</a>"}));
}

TEST(XmlOrigins, OfAnEntitysTextAreTheReferenceThatOpenedIt) {
  EXPECT_EQ(Origins("<!DOCTYPE a [<!ENTITY i \"&#233;\"><!ENTITY e \"x<b>y&i;</b>\">]><a>1&e;2</a>"),
            (std::vector<std::string>{"<a>", "1|&e;", "&e;", "&e;|&e;", "&e;", "2", "</a>"}));
}

}  // namespace
