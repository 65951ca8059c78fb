// Declarations read from the internal subset and an external DTD, and how their defaults,
// fixed values and types reach the tags.

#include <gtest/gtest.h>

#include "parts.h"

using xml_test::Parts;
using Lines = std::vector<std::string>;

namespace {

// The attributes of the first start or empty tag as "name=value/ValueKind/DeclaredType".
std::string FirstTagAttributes(const std::string& document) {
  // Scanning up to the first tag also reads the DTD in front of it, so declared values are already
  // merged in. The attribute list is sorted by name, and the result follows that order, not the
  // order in the tag.
  xml::TXmlParser parser;
  parser.LoadText(document);
  parser.BeginScan();
  while (parser.NextPart())
    if (parser.PartKind == xml::PartStartTag || parser.PartKind == xml::PartEmptyTag) {
      std::string out;
      for (const auto& attr : parser.PartAttributes)
        out += attr->Name + "=" + attr->Value + "/" + std::to_string(attr->ValueKind) + "/" +
               std::to_string(attr->DeclaredType) + " ";
      return out;
    }
  return "no tag";
}

// Writes one record per reported declaration: the kind as a digit, a letter and name for whichever
// definition is set, and the character at EndPos. An ATTLIST sets ElementDef as well, so one for
// element a gives "1e:a>".
class RecordingParser : public xml::TXmlParser {
 public:
  std::string Seen;
  void DtdDeclarationFound(const xml::TDtdDeclaration& d) override {
    Seen += std::to_string(d.Kind);
    if (d.ElementDef) Seen += "e:" + d.ElementDef->Name;
    if (d.EntityDef) Seen += "n:" + d.EntityDef->Name;
    if (d.NotationDef) Seen += "o:" + d.NotationDef->Name + "=" + d.NotationDef->Value + "," + d.NotationDef->PublicLiteral;
    if (d.Kind == xml::DeclInstruction) Seen += "i:" + d.Target;
    // Both positions are recorded for an error, so "6!ll" means that ErrorPos and EndPos point at
    // the same l.
    if (d.Kind == xml::DeclError) Seen += "!" + std::string(1, *d.ErrorPos);
    Seen += std::string(1, *d.EndPos) + " ";
  }
};

}  // namespace

TEST(XmlDtd, DefaultsFixedAndImpliedValuesReachTags) {
  const std::string dtd =
      "<!DOCTYPE r [<!ATTLIST item"
      "  media-type CDATA \"text/html\""
      "  id ID #IMPLIED"
      "  fixo CDATA #FIXED \"sempre\""
      "  exigido NMTOKENS #REQUIRED"
      "  sigla (a|b) 'b'"
      "  acento CDATA \"caf&#233;\""
      "  minusc cdata #IMPLIED>]>";
  struct Case { const char* tag; const char* expected; };
  // The first number is 0 for a value from the tag, 1 when the attribute is declared #IMPLIED, 2
  // for a fixed value and 3 for a default. The fixed value wins over the tag's "outro", and absent
  // id and exigido are not added. Values of type ID or NMTOKENS are trimmed and their inner spaces
  // collapsed. Lower-case "cdata" is not recognised as a type, which gives 0 and leaves the spaces
  // alone, as for an undeclared attribute.
  const Case cases[] = {
      {"<item/>", "acento=caf\xE9/3/1 fixo=sempre/2/1 media-type=text/html/3/1 sigla=b/3/10 "},
      {"<item id='  x  y ' fixo='outro' exigido=' p  q ' minusc=' m  n ' acento='&#xE9;'>",
       "acento=\xE9/0/1 exigido=p q/0/8 fixo=sempre/2/1 id=x y/1/2 media-type=text/html/3/1 minusc= m  n /1/0 sigla=b/3/10 "},
      {"<outro id=' z '/>", "id= z /0/0 "},
  };
  for (const Case& c : cases) EXPECT_EQ(FirstTagAttributes(dtd + c.tag), c.expected) << c.tag;
}

TEST(XmlDtd, DeclarationsReplaceEarlierOnes) {
  xml::TXmlParser parser;
  parser.LoadText(
      "<!DOCTYPE r [<!ATTLIST a x CDATA 'padrao'><!ELEMENT b EMPTY><!ELEMENT c (#PCDATA|i)*>"
      "<!ELEMENT d ( x , y )><!ELEMENT e ANY><!ELEMENT f qualquer>"
      "<!ENTITY nome 'primeiro'><!ENTITY nome 'segundo'><!ELEMENT a (b)>"
      "<!NOTATION gif SYSTEM 'image/gif'><!NOTATION jpg PUBLIC '-//JPEG' 'j.exe'>]><r>&nome;</r><a/>");
  auto parts = xml_test::ScanAll(parser);
  // A part is written as kind, name, attributes and text. The later definition of an entity
  // replaces the earlier one. The text stays set until another part brings its own, which is why
  // the tag a still shows "segundo" below.
  EXPECT_EQ(parts[2], "8|r||segundo");
  EXPECT_EQ(parts[4], "6|a||segundo");  // the later ELEMENT dropped the attribute definitions
  struct Case { const char* name; xml::TContentKind kind; const char* model; };
  // White space is taken out of the stored model, so ( x , y ) is kept as (x,y). An unknown word
  // such as "qualquer" counts as ANY but is kept as written.
  const Case cases[] = {{"a", xml::ContentElements, "(b)"}, {"b", xml::ContentEmpty, "EMPTY"},
                        {"c", xml::ContentMixed, "(#PCDATA|i)*"}, {"d", xml::ContentElements, "(x,y)"},
                        {"e", xml::ContentAny, "ANY"}, {"f", xml::ContentAny, "qualquer"}};
  for (const Case& c : cases) {
    const xml::TElemDef* element = parser.ElementDefs.FindNode(c.name);
    ASSERT_NE(element, nullptr) << c.name;
    EXPECT_EQ(element->ContentKind, c.kind) << c.name;
    EXPECT_EQ(element->ContentModel, c.model) << c.name;
  }
  EXPECT_EQ(parser.NotationDefs.ValueOf("gif"), "image/gif");
  EXPECT_EQ(parser.NotationDefs.FindNode("jpg")->PublicLiteral, "-//JPEG");
}

TEST(XmlDtd, AttListBeforeElementCreatesAnyEntry) {
  xml::TXmlParser parser;
  parser.LoadText("<!DOCTYPE r [<!ATTLIST a x CDATA 'v'>]><a/>");
  EXPECT_EQ(xml_test::ScanAll(parser)[1], "6|a|x=v|");
  // Attribute definitions live inside an element's definition, so an ATTLIST on its own has to
  // create one, and it gets the model ANY.
  EXPECT_EQ(parser.ElementDefs.FindNode("a")->ContentModel, "ANY");
}

TEST(XmlDtd, ParameterEntities) {
  // The entities decl and att hold whole declarations that must take effect where they are
  // referenced. References nested in them are expanded too, so geral becomes "de CDATA". The
  // undefined reference at the end must not stop the scan.
  const char* document =
      "<!DOCTYPE r [<!ENTITY % tipo 'CDATA'><!ENTITY % lista \"(x|y)\">"
      "<!ENTITY % decl \"<!ENTITY geral 'de %tipo;'>\">%decl;"
      "<!ENTITY % att '<!ATTLIST a t %tipo; \"1\" u %lista; \"x\">'>%att;"
      "<!ELEMENT b %lista;>%indefinida;]><r>&geral;<a/></r>";
  xml::TXmlParser parser;
  parser.LoadText(document);
  auto parts = xml_test::ScanAll(parser);
  EXPECT_EQ(parts[2], "8|r||de CDATA");
  EXPECT_EQ(parts[3], "6|a|t=1,u=x|de CDATA");
  EXPECT_EQ(parser.ElementDefs.FindNode("b")->ContentModel, "(x|y)");
  // The definition of an enumerated attribute keeps its choices without the parentheses.
  EXPECT_EQ(parser.ElementDefs.FindNode("a")->FindNode("u")->TypeText, "x|y");
  // In expanded text an unknown reference is left exactly as written, while the known ones around
  // it are replaced.
  EXPECT_EQ(parser.ExpandParamRefs("a %tipo; %nada; %lista;"), "a CDATA %nada; (x|y)");
  // A space after the percent sign means that this is no reference.
  EXPECT_EQ(parser.ExpandParamRefs("% tipo"), "% tipo");
}

TEST(XmlDtd, ExpandCharRefs) {
  xml::TXmlParser parser;
  parser.CurrentEncoding = "ISO-8859-1";
  // A reference with unreadable digits becomes a space, while one without digits or without the
  // closing semicolon stays as text. In this encoding 233 is written as the single byte E9.
  EXPECT_EQ(parser.ExpandCharRefs("&#65;&#x42;&#xZZ;&#233;&#;x&#66"), "AB \xE9&#;x&#66");
  // In a UTF-8 text the character is written in UTF-8, so that it decodes with the rest.
  parser.CurrentEncoding = "UTF-8";
  EXPECT_EQ(parser.ExpandCharRefs("&#233;&#8212;"), "\xC3\xA9\xE2\x80\x94");
}

TEST(XmlDtd, ExternalDtdBesideTheDocument) {
  xml::TXmlParser parser;
  ASSERT_TRUE(parser.LoadFile(LIVRAUD_SOURCE_DIR "/tests/fixtures/xml/with_dtd.xml"));
  EXPECT_EQ(xml_test::ScanAll(parser), (Lines{
      "1||version=1.0|", "4||version=1.0|", "5|pacote|lingua=pt-BR|",
      "8|pacote|lingua=pt-BR|S\xE3o Paulo \x96 interno", "7|pacote||S\xE3o Paulo \x96 interno"}));
  EXPECT_EQ(parser.RootName, "pacote");

  // The parser is used a second time, so the zero counts below also require that nothing defined
  // by the first document is left. A DTD that cannot be found does not end the scan.
  ASSERT_TRUE(parser.LoadFile(LIVRAUD_SOURCE_DIR "/tests/fixtures/xml/missing_dtd.xml"));
  EXPECT_EQ(xml_test::ScanAll(parser), (Lines{"4|||", "6|a||"}));
  EXPECT_EQ(parser.ElementDefs.Count() + parser.GeneralEntities.Count(), 0u);
}

TEST(XmlDtd, EveryDeclarationAndErrorIsReported) {
  RecordingParser parser;
  // The bracket after x closes the internal subset, so "lixo" stands between it and the end of the
  // DOCTYPE.
  parser.LoadText(
      "<!DOCTYPE r [<!ELEMENT a ANY><!ATTLIST a x CDATA #IMPLIED><!ENTITY n 'v'>"
      "<!NOTATION g SYSTEM 'gif'><?pi dado?><!-- c --><x] lixo><r/>");
  auto parts = xml_test::ScanAll(parser);
  // Each letter of "lixo" is reported as an error of its own, and the scan still reaches the tag
  // that follows.
  EXPECT_EQ(parser.Seen, "0e:a> 1e:a> 2n:n> 3o:g=gif,> 4i:pi> 5> 6!<< 6!ll 6!ii 6!xx 6!oo ");
  EXPECT_EQ(parts, (Lines{"4|||", "6|r||"}));  // still a DOCTYPE part, though an instruction was read
}
