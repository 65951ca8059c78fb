#pragma once
// What the talking books' checks read of an XML file: its elements in order with the attributes
// asked for and the text directly inside them, and the ids they carry.
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace talking {

struct TXmlElement {
  std::string Name;
  std::map<std::string, std::string> Attributes;  // those asked for that the element has
  std::string Text;  // the text directly inside, and that of the links (a) inside it
  int Depth = 0;     // 0 for the root
};

struct TXmlElements {
  bool Read = false;
  std::string Problem;  // why it is not well-formed
  std::vector<TXmlElement> Elements;
  std::map<std::string, std::string> IdNames;  // id -> the name of the element that has it
};

// The document's elements, keeping the attributes named; `name` names it in the parser.
TXmlElements ReadXmlElements(std::string_view bytes, const std::string& name,
                             std::initializer_list<const char*> attributes);

}  // namespace talking
