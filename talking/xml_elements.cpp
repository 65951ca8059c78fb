// An XML file's elements, through the pull parser.
#include "talking/xml_elements.h"

#include "xml/LibXmlParser.h"

namespace talking {

// Walks the parser's parts with a stack of open elements, held as indexes into the list, and
// checks the nesting as it goes. A mismatched end tag stops the reading, while a repeated id or a
// second root is noted and reading goes on, so a later problem may replace an earlier one. Read is
// set only when no problem was noted.
TXmlElements ReadXmlElements(std::string_view bytes, const std::string& name,
                             std::initializer_list<const char*> attributes) {
  TXmlElements file;
  xml::TXmlParser parser;
  parser.LoadText(bytes, name);
  parser.BeginScan();
  std::vector<std::size_t> open;
  bool root_seen = false;
  while (parser.NextPart()) {
    bool start = parser.PartKind == xml::PartStartTag, empty = parser.PartKind == xml::PartEmptyTag;
    if (start || empty) {
      if (open.empty() && root_seen) file.Problem = "has more than one root element";
      root_seen = true;
      TXmlElement element{parser.PartName, {}, "", static_cast<int>(open.size())};
      for (const char* attribute : attributes) {
        const std::string value = parser.AttributeUtf8(attribute);
        if (!value.empty()) element.Attributes[attribute] = value;
      }
      const std::string id = parser.AttributeUtf8("id");
      // emplace keeps the first element that has the id, so IdNames is not overwritten by the
      // repeat.
      if (!id.empty() && !file.IdNames.emplace(id, element.Name).second) file.Problem = "repeats the id " + id;
      file.Elements.push_back(std::move(element));
      if (start) open.push_back(file.Elements.size() - 1);
    } else if (parser.PartKind == xml::PartEndTag) {
      if (open.empty() || file.Elements[open.back()].Name != parser.PartName) {
        file.Problem = "closes " + parser.PartName + " that is not open";
        break;
      }
      open.pop_back();
    } else if (parser.PartKind == xml::PartContent && !open.empty()) {
      // Text goes to the innermost open element and climbs only through links: inside an a in a p,
      // both get it, and the p ends the climb.
      for (std::size_t i = open.size(); i-- > 0;) {
        file.Elements[open[i]].Text += parser.PartText;
        if (file.Elements[open[i]].Name != "a") break;
      }
    }
  }
  if (file.Problem.empty() && !open.empty()) file.Problem = "leaves " + file.Elements[open.back()].Name + " open";
  if (file.Problem.empty() && !root_seen) file.Problem = "has no root element";
  file.Read = file.Problem.empty();
  return file;
}

}  // namespace talking
