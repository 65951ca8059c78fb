// The XML reader walking a whole document from memory: declaration, DTD (entities, attribute
// defaults, notations), tags with their attributes in UTF-8, content and sections.
#include <cstdint>

#include "tests/fuzz/fuzz_support.h"
#include "xml/LibXmlParser.h"

namespace {

// Reads what every declaration hands over, as a caller of the hook would.
class TWalkingParser : public xml::TXmlParser {
 public:
  std::size_t Seen = 0;
  void DtdDeclarationFound(const xml::TDtdDeclaration& declaration) override {
    if (declaration.ElementDef)
      for (const auto& attr : *declaration.ElementDef) Seen += attr->Name.size() + attr->Value.size();
    if (declaration.EntityDef) Seen += declaration.EntityDef->Value.size();
    if (declaration.NotationDef) Seen += declaration.NotationDef->Value.size();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TWalkingParser parser;
  parser.LoadText(fuzz::AsText(data, size));
  parser.BeginScan();
  while (parser.NextPart()) {
    parser.Seen += parser.PartText.size();
    for (const auto& attr : parser.PartAttributes) parser.Seen += parser.AttributeUtf8(attr->Name).size();
  }
  return 0;
}
