// The parts TXmlParser delivers: kinds, what each kind leaves unchanged, tags and attributes,
// encodings and normalisation of character data.

#include <gtest/gtest.h>

#include "parts.h"

using xml_test::Parts;
using xml_test::Texts;
using Lines = std::vector<std::string>;

// Each line shows the parser's state after a part, so a field that the part leaves alone shows its
// older value. The end tag clears the attributes but keeps the CDATA text. Normalisation is on,
// yet that text keeps its final blank. Attributes are expected in name order, not in document
// order.
TEST(XmlParts, EveryKindAndWhatItKeepsFromThePreviousPart) {
  const char* document =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
      "<!DOCTYPE pacote>"
      "<pacote versao='2'><!--nada--><item id=\"a\"/><!--depois-->texto"
      "<?alvo x=\"1\" resto?><![CDATA[<cru> & ]]></pacote>";
  EXPECT_EQ(Parts(document), (Lines{
      "1||encoding=UTF-8,standalone=yes,version=1.0|",
      "4||encoding=UTF-8,standalone=yes,version=1.0|",
      "5|pacote|versao=2|",
      "2|pacote|versao=2|",
      "6|item|id=a|",
      "2|item|id=a|",
      "8|item|id=a|texto",
      "3|alvo|x=1| x=\"1\" resto",
      "9|alvo|x=1|<cru> & ",
      "7|pacote||<cru> & ",
  }));
}

TEST(XmlParts, DeclarationFieldsAndRescan) {
  xml::TXmlParser parser;
  parser.LoadText("<?xml version=\"1.1\" encoding=\"iso-8859-1\" standalone=\"no\"?><a>\xE9</a>");
  auto first = xml_test::ScanAll(parser);
  EXPECT_EQ(parser.XmlVersion, "1.1");
  EXPECT_EQ(parser.DeclaredEncoding, "iso-8859-1");
  EXPECT_EQ(parser.CurrentEncoding, "ISO-8859-1");
  EXPECT_FALSE(parser.Standalone);
  EXPECT_EQ(first[2], "8|a||\xE9");  // bytes of a non-UTF-8 document pass unchanged
  // The comparison covers names, attributes and text carried from part to part, so BeginScan must
  // drop what the first scan left behind.
  EXPECT_EQ(xml_test::ScanAll(parser), first);
  EXPECT_FALSE(parser.NextPart());
}

TEST(XmlParts, TagForms) {
  EXPECT_EQ(Parts("<a><br/><br /><hr\tclass='x' /></a >"), (Lines{
      "5|a||", "6|br||", "6|br||", "6|hr|class=x|", "7|a||"}));
  // Unquoted values are dropped; a name without '=' takes the next quoted value.
  EXPECT_EQ(Parts("<a x=1 y=\"2\" w='3'>"), (Lines{"5|a|w=3,x=2|"}));
  // y has no value of its own and takes the 2 written after z, so z leaves no attribute.
  EXPECT_EQ(Parts("<a y z=\"2\">"), (Lines{"5|a|y=2|"}));
  // Attribute values: white space becomes blanks, references are replaced.
  EXPECT_EQ(Parts("<a v=\"1\t2\n3\r\n4 &lt;&amp;&#x41;&#66;&#xZZ;&nada;\"/>"),
            (Lines{"6|a|v=1 2 3  4 <&AB\xBFnada|"}));
  // Missing closing delimiters run to the end of the text.
  EXPECT_EQ(Parts("<a b='1"), (Lines{"5|a|b=1|"}));
  // The unclosed comment still counts as a part and, like a closed one, keeps the earlier text x.
  EXPECT_EQ(Parts("x<!-- open"), (Lines{"8|||x", "2|||x"}));
}

TEST(XmlParts, AttributeLookupIsExactAndCaseSensitive) {
  xml::TXmlParser parser;
  parser.LoadText("<rootfile full-path=\"OEBPS/a.opf\" media-type=\"x\"/>");
  parser.BeginScan();
  ASSERT_TRUE(parser.NextPart());
  EXPECT_EQ(parser.PartAttributes.ValueOf("full-path"), "OEBPS/a.opf");
  EXPECT_EQ(parser.PartAttributes.ValueOf("Full-Path"), "");
  // ValueOf gives an empty string for an absent name, which cannot be told from an empty value;
  // the null from FindNode can. A mere prefix of full-path must not match.
  EXPECT_EQ(parser.PartAttributes.FindNode("full"), nullptr);
}

TEST(XmlParts, AttributesInUtf8KeepTheDocumentsBytes) {
  const struct {
    const char* Document;
    const char* Expected;
  } cases[] = {
      {"<i href=\"xhtml/\xE4\xB8\x80.xhtml\"/>", "xhtml/\xE4\xB8\x80.xhtml"},
      {"<i href='caf\xC3\xA9 &amp; ch&#xE1;'/>", "caf\xC3\xA9 & ch\xC3\xA1"},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><i href=\"caf\xE9\"/>", "caf\xC3\xA9"},
      {"<i src=\"x\"/>", ""},
  };
  // The first value holds U+4E00, which has no code in a one-byte code page, so it must come from
  // the document's own bytes. In the ISO-8859-1 case the single byte E9 has to grow into C3 A9. An
  // absent href gives an empty string.
  for (const auto& c : cases) {
    xml::TXmlParser parser;
    parser.LoadText(c.Document);
    parser.BeginScan();
    while (parser.NextPart() && parser.PartName != "i") {
    }
    EXPECT_EQ(parser.AttributeUtf8("href"), c.Expected) << c.Document;
  }
}

TEST(XmlParts, CharacterDataNormalisation) {
  const char* text = "<t>  Cap&#237;tulo \n  1  </t>";
  EXPECT_EQ(Texts(text), "Cap\xEDtulo 1");
  EXPECT_EQ(Texts(text, false), "  Cap\xEDtulo \n  1  ");
  // White space alone gives no content part while normalisation is on. With it off the same text
  // is delivered, and the end tag then carries it.
  EXPECT_EQ(Parts("<a> \n\t </a>"), (Lines{"5|a||", "7|a||"}));
  EXPECT_EQ(Parts("<a> \n</a>", false), (Lines{"5|a||", "8|a|| \n", "7|a|| \n"}));
}

TEST(XmlParts, ReferencesInCharacterData) {
  struct Case { const char* text; const char* expected; };
  // Numbers are mapped to code page 1252: 8212 becomes 97, while 9731 has no code there and
  // becomes BF. A malformed number gives a blank here, but BF in an attribute value, as TagForms
  // expects.
  const Case cases[] = {
      {"&#x41;&#65;", "AA"},
      {"&#8212;", "\x97"},
      {"&#9731;", "\xBF"},
      {"a&#xZZ;b", "a b"},
      {"&#X41;", " "},            // upper-case X is not hexadecimal
      {"&lt;&gt;&amp;&apos;&quot;", "<>&'\""},
      {"&nome;", "nome"},         // undeclared: its name
      {"a & b", "a  b"},          // a lone '&' with no later ';' disappears
  };
  for (const Case& c : cases)
    EXPECT_EQ(Texts(std::string("<t>") + c.text + "</t>", false), c.expected) << c.text;
}

TEST(XmlParts, Utf8Decoding) {
  // Without declaration, with or without a byte-order mark, the document is UTF-8.
  EXPECT_EQ(Texts("<t>a\xC3\xA7\xC3\xA3o \xE2\x80\x94</t>"), "a\xE7\xE3o \x97");
  xml::TXmlParser parser;
  parser.LoadText("\xEF\xBB\xBF<t>\xC3\xA9</t>");
  EXPECT_EQ(xml_test::ScanAll(parser), (Lines{"5|t||", "8|t||\xE9", "7|t||\xE9"}));
  EXPECT_EQ(parser.DeclaredEncoding, "UTF-8");
  // A four-byte character becomes one replacement and the text after it is intact.
  EXPECT_EQ(Texts("<t>a\xF0\x9F\x98\x80" "bc</t>"), "a\xBF" "bc");
}

TEST(XmlParts, ZeroByteEndsTheDocument) {
  // The explicit length 9 takes in the zero byte and the tag after it; without it the string
  // itself would end at x.
  EXPECT_EQ(Parts(std::string("<a>x\0<b/>", 9)), (Lines{"5|a||", "8|a||x"}));
}

TEST(XmlParts, DoctypeWithWebAddressIsReadQuietly) {
  xml::TXmlParser parser;
  parser.LoadFile(LIVRAUD_SOURCE_DIR "/tests/fixtures/xml/web_dtd.xhtml");
  EXPECT_EQ(xml_test::ScanAll(parser), (Lines{"4|||", "5|html||", "8|html||ok", "7|html||ok"}));
  EXPECT_EQ(parser.RootName, "html");
}

TEST(XmlParts, FileThatCannotBeReadIsAnEmptyDocument) {
  xml::TXmlParser parser;
  EXPECT_FALSE(parser.LoadFile(LIVRAUD_SOURCE_DIR "/tests/fixtures/xml/missing.xml"));
  // This path is the folder that holds the fixtures: a path that exists but is no readable file
  // must fail in the same way.
  EXPECT_FALSE(parser.LoadFile(LIVRAUD_SOURCE_DIR "/tests/fixtures/xml"));
  parser.BeginScan();
  EXPECT_FALSE(parser.NextPart());
  EXPECT_EQ(parser.SourceName, "");
}

TEST(XmlParts, SecondDoctypeIsPassedOver) {
  // The second DOCTYPE ends at the first '>', the one that closes its ENTITY, so "]>" is left over
  // as character data. The entity is therefore never declared and &e; gives its name, e, instead
  // of v.
  EXPECT_EQ(Parts("<!DOCTYPE a>x<!DOCTYPE b [<!ENTITY e 'v'>]><a>&e;</a>"), (Lines{
      "4|||", "8|||x", "4|||x", "8|||]>", "5|a||]>", "8|a||e", "7|a||e"}));
}
