// xmlpartes FILE: prints every part TXmlParser finds in an XML file, one line per part:
// KIND<TAB>NAME<TAB>ATTRS<TAB>TEXT, with backslash, tab, LF and CR escaped. -r turns
// normalisation of character data off.

#include <cstdio>
#include <string>
#include <string_view>

#include "xml/LibXmlParser.h"

namespace {

// The backslash is escaped along with the separators, so a backslash followed by n in the text
// prints as two backslashes and n and can't be taken for a line feed. Other bytes pass through
// unchanged.
void AppendEscaped(std::string_view text, std::string& line) {
  for (char c : text) {
    switch (c) {
      case '\\': line += "\\\\"; break;
      case '\t': line += "\\t"; break;
      case '\n': line += "\\n"; break;
      case '\r': line += "\\r"; break;
      default: line += c;
    }
  }
}

int Usage() {
  std::fputs("usage: xmlpartes [-r] FILE\n", stderr);
  return 2;
}

}  // namespace

// Exit status is 2 for wrong arguments, 1 for a file that can't be loaded and 0 once the parts are
// printed.
int main(int argc, char** argv) {
  bool normalize = true;
  const char* file = nullptr;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // The switch may stand before or after the file name; a second file name ends in the usage
    // text.
    if (arg == "-r") normalize = false;
    else if (!file) file = argv[i];
    else return Usage();
  }
  if (!file) return Usage();

  xml::TXmlParser parser;
  if (!parser.LoadFile(file)) {
    std::fprintf(stderr, "xmlpartes: cannot read %s\n", file);
    return 1;
  }
  // Set before BeginScan, so one choice holds for the whole listing.
  parser.NormalizeContent = normalize;
  parser.BeginScan();
  std::string line;
  while (parser.NextPart()) {
    line = std::to_string(parser.PartKind);
    line += '\t';
    AppendEscaped(parser.PartName, line);
    line += '\t';
    bool first = true;
    for (const auto& attr : parser.PartAttributes) {
      if (!first) line += ' ';
      first = false;
      AppendEscaped(attr->Name, line);
      line += "=\"";
      AppendEscaped(attr->Value, line);
      line += '"';
    }
    line += '\t';
    AppendEscaped(parser.PartText, line);
    line += '\n';
    // Written by length, so a zero byte inside a part doesn't cut its line short.
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  return 0;
}
