#pragma once
// Test helper: the parts of a document as compact lines "KIND|NAME|ATTRS|TEXT", ATTRS being
// name=value pairs joined by ',' in list order.

#include <string>
#include <string_view>
#include <vector>

#include "xml/LibXmlParser.h"

namespace xml_test {

inline std::string PartLine(const xml::TXmlParser& parser) {
  std::string line = std::to_string(parser.PartKind) + "|" + parser.PartName + "|";
  bool first = true;
  for (const auto& attr : parser.PartAttributes) {
    if (!first) line += ",";
    first = false;
    line += attr->Name + "=" + attr->Value;
  }
  return line + "|" + parser.PartText;
}

inline std::vector<std::string> ScanAll(xml::TXmlParser& parser) {
  std::vector<std::string> lines;
  parser.BeginScan();
  while (parser.NextPart()) lines.push_back(PartLine(parser));
  return lines;
}

inline std::vector<std::string> Parts(std::string_view document, bool normalize = true) {
  xml::TXmlParser parser;
  parser.LoadText(document);
  parser.NormalizeContent = normalize;
  return ScanAll(parser);
}

// The text of every character-data part, joined with '/'.
inline std::string Texts(std::string_view document, bool normalize = true) {
  xml::TXmlParser parser;
  parser.LoadText(document);
  parser.NormalizeContent = normalize;
  parser.BeginScan();
  std::string texts;
  while (parser.NextPart())
    if (parser.PartKind == xml::PartContent || parser.PartKind == xml::PartCData)
      texts += (texts.empty() ? "" : "/") + parser.PartText;
  return texts;
}

}  // namespace xml_test
