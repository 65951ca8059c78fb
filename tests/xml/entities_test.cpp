// General entities in text and attribute values, the entity stack, external entities beside
// the document, and the bounds that end self-referencing and exponential expansions.

#include <gtest/gtest.h>

#include <chrono>

#include "parts.h"

using xml_test::Parts;
using xml_test::Texts;
using Lines = std::vector<std::string>;

namespace {

std::string Fixture(const char* name) { return std::string(LIVRAUD_SOURCE_DIR "/tests/fixtures/xml/") + name; }

// Each entity repeats the one before it ten times, so k stands for 10 to the power of 10 copies of
// "ha", or 20 billion bytes. Expanding it in full is out of the question, which lets the test
// below tell whether the bound works.
const char* kLaughs =
    "<!DOCTYPE r [<!ENTITY a \"ha\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
    "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
    "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">"
    "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\"><!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">"
    "<!ENTITY i \"&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;\"><!ENTITY j \"&i;&i;&i;&i;&i;&i;&i;&i;&i;&i;\">"
    "<!ENTITY k \"&j;&j;&j;&j;&j;&j;&j;&j;&j;&j;\">]>";

}  // namespace

TEST(XmlEntities, InternalEntityMarkupIsParsedInPlace) {
  const char* dtd = "<!DOCTYPE r [<!ENTITY ital \"<i>it&#225;lico</i>\"><!ENTITY fim \"x&ital;\">]>";
  // Markup inside the entity gives parts of its own, with the text before the reference split off
  // as "a". Name and text keep their last values: the start of i still shows "a", and the "b"
  // after its end tag still shows the name i.
  EXPECT_EQ(Parts(std::string(dtd) + "<r>a &ital; b</r>"), (Lines{
      "4|||", "5|r||", "8|r||a", "5|i||a", "8|i||it\xE1lico", "7|i||it\xE1lico", "8|i||b", "7|r||b"}));
  // An entity that ends at the very end of another one does not end the document.
  EXPECT_EQ(Texts(std::string(dtd) + "<r>&fim;<z/>depois</r>"), "x/it\xE1lico/depois");
}

TEST(XmlEntities, EntityStackSavesEncodingAndPosition) {
  xml::TXmlParser parser;
  const char* text = "abc";
  EXPECT_EQ(parser.OpenEntities.Leave(), nullptr);
  // Enter stores the encoding current at that moment with the position to return to. The first
  // entry therefore holds UTF-8 and the second ISO-8859-1, and leaving them in reverse order
  // restores each in turn.
  parser.OpenEntities.Enter(nullptr, text + 1);
  parser.CurrentEncoding = "ISO-8859-1";
  parser.OpenEntities.Enter(nullptr, text + 2);
  EXPECT_EQ(parser.OpenEntities.Count(), 2u);
  EXPECT_EQ(parser.OpenEntities.Leave(), text + 2);
  EXPECT_EQ(parser.CurrentEncoding, "ISO-8859-1");
  EXPECT_EQ(parser.OpenEntities.Leave(), text + 1);
  EXPECT_EQ(parser.CurrentEncoding, "UTF-8");
  // Leaving an empty stack gives null and is allowed, both before the first entry and after the
  // last.
  EXPECT_EQ(parser.OpenEntities.Leave(), nullptr);
}

TEST(XmlEntities, ExternalEntitiesBesideTheDocument) {
  xml::TXmlParser parser;
  ASSERT_TRUE(parser.LoadFile(Fixture("external_entity.xml")));
  // The entity file declares ISO-8859-1 and the document's UTF-8 is restored after it. In the
  // attribute the entity's text parts are joined; the refused entity gives no text at all.
  EXPECT_EQ(xml_test::ScanAll(parser), (Lines{
      "4|||", "5|livro|titulo=Ol\xE1mundo|",
      "8|livro|titulo=Ol\xE1mundo|antes",
      "1||encoding=iso-8859-1,version=1.0|",
      "8||encoding=iso-8859-1,version=1.0|Ol\xE1", "5|b||Ol\xE1", "8|b||mundo", "7|b||mundo",
      "8|b||\xE7 depois", "2|b||\xE7 depois",
      "8|b||fora:", "7|livro||fora:"}));
  // The entity's own encoding must not outlast it, or the rest of the document would be decoded
  // with the wrong table.
  EXPECT_EQ(parser.CurrentEncoding, "UTF-8");
}

TEST(XmlEntities, ExternalPathsStayInTheDocumentsFolder) {
  xml::TXmlParser parser;
  ASSERT_TRUE(parser.LoadFile(Fixture("external_entity.xml")));
  struct Case { const char* literal; bool opens; };
  // A path with ".." is refused even when it leads back to the same folder, as
  // "../xml/capitulo.txt" does. A backslash counts as a folder separator, so "sub\parte.txt" is
  // found, but a drive letter is refused.
  const Case cases[] = {
      {"capitulo.txt", true}, {"sub/../capitulo.txt", false}, {"../xml/capitulo.txt", false},
      {"/etc/hostname", false}, {"http://example.org/x.dtd", false}, {"c:\\x.dtd", false},
      {"sub\\parte.txt", true},
  };
  for (const Case& c : cases) {
    // An entity object comes back even when the path is refused. An empty SourceName is what tells
    // that nothing was opened.
    auto entity = parser.OpenExternalEntity(c.literal, "", "");
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(!entity->SourceName.empty(), c.opens) << c.literal;
  }
  // A document from memory has no folder: nothing is opened for it.
  xml::TXmlParser memory;
  memory.LoadText("<a/>");
  EXPECT_TRUE(memory.OpenExternalEntity("capitulo.txt", "", "")->SourceName.empty());
}

TEST(XmlEntityBounds, SelfReferenceEndsAtTheDepthBound) {
  std::string text = Texts("<!DOCTYPE r [<!ENTITY a \"x&a;\">]><r>&a;</r>");
  // Each level adds one x. At the bound the reference is no longer followed and its bare name is
  // delivered, which is the final "a".
  EXPECT_EQ(text, std::string(xml::TXmlParser::MaxEntityDepth, 'x') + "a");
  // Indirect recursion in an attribute value ends the same way.
  xml::TXmlParser parser;
  parser.LoadText("<!DOCTYPE r [<!ENTITY a \"x&b;\"><!ENTITY b \"y&a;\">]><r v=\"&a;\"/>");
  parser.BeginScan();
  parser.NextPart();
  // The first part is the DOCTYPE and the second is the tag whose attribute is examined.
  ASSERT_TRUE(parser.NextPart());
  const std::string& value = parser.PartAttributes.ValueOf("v");
  // There is one letter per level plus the name of the reference left at the bound. Levels
  // alternate between a and b, so whether that name is a or b depends on the bound being odd or
  // even.
  EXPECT_EQ(value.size(), xml::TXmlParser::MaxEntityDepth + 1);
  EXPECT_TRUE(value.ends_with("a") || value.ends_with("b")) << value;
}

TEST(XmlEntityBounds, ExponentialExpansionStopsAtTheSizeBound) {
  const std::size_t bound = xml::TXmlParser::MinExpansionBudget;
  // Text and attribute values are both tried, so that the bound is shown to hold for each.
  for (const char* use : {"<r>&k;</r>", "<r v=\"&k;\"/>"}) {
    xml::TXmlParser parser;
    parser.LoadText(std::string(kLaughs) + use);
    auto started = std::chrono::steady_clock::now();
    std::size_t delivered = 0;
    bool namesDelivered = false;
    parser.BeginScan();
    while (parser.NextPart()) {
      // Parts other than text are measured by their attribute v, which reads as an empty string
      // where it is missing.
      const std::string& text = parser.PartKind == xml::PartContent ? parser.PartText : parser.PartAttributes.ValueOf("v");
      delivered = std::max(delivered, text.size());
      // Once the budget is spent, references come out as their names. The text of k ends with a
      // reference to j, so a final "j" shows that expansion stopped and the rest was passed over.
      namesDelivered = namesDelivered || text.ends_with("j");
    }
    EXPECT_LE(delivered, bound) << use;
    // The lower limit rules out a parser that stays within the bound by refusing the entity
    // altogether.
    EXPECT_GT(delivered, bound / 64) << use;  // a good share of the text was expanded first
    EXPECT_TRUE(namesDelivered) << use;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30)) << use;
  }
}

TEST(XmlEntityBounds, ParameterEntityExpansionIsBounded) {
  std::string dtd = "<!DOCTYPE r [<!ENTITY % a \"xxxxxxxxxxxxxxxx\">";
  char previous = 'a';
  // Builds b to m, each made of ten references to the entity before it. With 16 characters in a, a
  // full m would have 16 × 10 to the power of 12.
  for (char name = 'b'; name <= 'm'; ++name, ++previous) {
    dtd += std::string("<!ENTITY % ") + name + " \"";
    for (int i = 0; i < 10; ++i) dtd += std::string("%") + previous + ";";
    dtd += "\">";
  }
  dtd += "<!ENTITY % self \"(%self;)\"><!ELEMENT s %self;><!ELEMENT r %m;>]><r/>";
  xml::TXmlParser parser;
  parser.LoadText(dtd);
  xml_test::ScanAll(parser);
  ASSERT_NE(parser.ElementDefs.FindNode("r"), nullptr);
  EXPECT_LE(parser.ElementDefs.FindNode("r")->ContentModel.size(), xml::TXmlParser::MinExpansionBudget);
  // Unlike a general entity, a parameter entity that is not expanded stays in the text as a
  // complete reference.
  EXPECT_TRUE(parser.ElementDefs.FindNode("r")->ContentModel.ends_with("%l;"));
  // Each level puts its parentheses around the next, so the unexpanded reference ends up in the
  // middle with MaxEntityDepth parentheses on either side.
  const std::string& self = parser.ElementDefs.FindNode("s")->ContentModel;
  EXPECT_EQ(self, std::string(xml::TXmlParser::MaxEntityDepth, '(') + "%self;" +
                      std::string(xml::TXmlParser::MaxEntityDepth, ')'));
}
