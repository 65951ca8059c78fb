// xmlpartes_expat [-r] FILE: the element, instruction and text parts of a document as expat sees
// them, in the line format of xmlpartes (KIND<TAB>NAME<TAB>ATTRS<TAB>TEXT, Windows-1252, with
// backslash, tab, LF and CR escaped), so that the two parsers can be compared line by line.
// Text is trimmed and its white-space runs collapsed unless -r is given, as xmlpartes does.

#include <expat.h>
#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// State shared by the expat callbacks, which receive it as user data. The callbacks gather text
// here and write it out when markup follows, so output lines keep document order.
struct Printer {
  bool normalize = true;
  std::string document;
  XML_Parser parser = nullptr;
  iconv_t toCodePage = reinterpret_cast<iconv_t>(-1);
  // Expat may deliver one run of characters in several calls, so the pieces are joined before
  // being trimmed and printed.
  std::string text;  // character data gathered since the last markup
  bool inCData = false;
  int emptyDepth = -1;  // the depth of an element written as an empty-element tag
  int depth = 0;
};

// Converts UTF-8 to Windows-1252. A character takes at least one byte in UTF-8 and exactly one in
// the code page, so a buffer of the input's length is enough.
std::string CodePage(Printer& p, const XML_Char* utf8, std::size_t length) {
  std::string out(length + 1, '\0');
  char* in = const_cast<char*>(utf8);
  char* to = out.data();
  std::size_t inLeft = length, outLeft = out.size();
  // Puts the converter back in its initial state, since the same descriptor serves every
  // conversion.
  iconv(p.toCodePage, nullptr, nullptr, nullptr, nullptr);
  while (inLeft > 0 && iconv(p.toCodePage, &in, &inLeft, &to, &outLeft) == static_cast<std::size_t>(-1)) {
    *to++ = '?';  // outside the code page
    // Each question mark uses up one input byte, which keeps the output within the buffer and
    // makes the loop end.
    --outLeft;
    ++in;
    --inLeft;
  }
  out.resize(out.size() - outLeft);
  return out;
}

std::string CodePage(Printer& p, const XML_Char* utf8) { return CodePage(p, utf8, std::char_traits<char>::length(utf8)); }

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    // The backslash is escaped as well, so that a literal backslash followed by t cannot be
    // mistaken for a tab.
    if (c == '\\') out += "\\\\";
    else if (c == '\t') out += "\\t";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string Collapsed(const std::string& text) {
  std::string out;
  bool pending = false;
  for (char c : text) {
    if (IsWhite(c)) {
      // A space is noted here and written when the next visible character arrives. Leading white
      // space is dropped because the output is still empty, and trailing white space because
      // nothing follows it: "  a  b " becomes "a b".
      pending = !out.empty();
      continue;
    }
    if (pending) out += ' ';
    pending = false;
    out += c;
  }
  return out;
}

// The attributes are printed as they come, because Start has already escaped their names and
// values. Escaping them again would double the backslashes.
void Line(int kind, const std::string& name, const std::string& attrs, const std::string& text) {
  std::printf("%d\t%s\t%s\t%s\n", kind, Escaped(name).c_str(), attrs.c_str(), Escaped(text).c_str());
}

// Called before each markup line so that the preceding text is printed first. White space alone
// gives no line unless -r was given, and the gathered text is cleared in either case.
void FlushText(Printer& p) {
  std::string text = p.normalize ? Collapsed(p.text) : p.text;
  if (!text.empty() || (!p.normalize && !p.text.empty())) Line(8, "", "", text);
  p.text.clear();
}

void XMLCALL Start(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto& p = *static_cast<Printer*>(data);
  FlushText(p);
  std::vector<std::pair<std::string, std::string>> attrs;
  for (int i = 0; attributes[i]; i += 2) attrs.emplace_back(CodePage(p, attributes[i]), CodePage(p, attributes[i + 1]));
  // Sorting by converted name makes the output independent of the order in which the attributes
  // were written.
  std::stable_sort(attrs.begin(), attrs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string list;
  for (const auto& [attrName, value] : attrs)
    list += (list.empty() ? "" : " ") + Escaped(attrName) + "=\"" + Escaped(value) + "\"";
  // An empty-element tag is told apart by the bytes of the tag itself.
  long index = XML_GetCurrentByteIndex(p.parser);
  int count = XML_GetCurrentByteCount(p.parser);
  // Expat reports both forms of an empty element alike, so the last two bytes of the tag decide:
  // for a 4-byte tag at offset 10 they are at 12. Inside an internal entity expat gives a byte
  // count of 0, and the element is then printed as a start and an end.
  bool empty = index >= 0 && count >= 2 && p.document.compare(index + count - 2, 2, "/>") == 0;
  ++p.depth;
  if (empty) p.emptyDepth = p.depth;
  Line(empty ? 6 : 5, CodePage(p, name), list, "");
}

void XMLCALL End(void* data, const XML_Char* name) {
  auto& p = *static_cast<Printer*>(data);
  FlushText(p);
  // An element printed as kind 6 gets no end line. The mark is then cleared so that a later
  // element at the same depth still gets its own.
  if (p.emptyDepth != p.depth) Line(7, CodePage(p, name), "", "");
  p.emptyDepth = -1;
  --p.depth;
}

void XMLCALL Characters(void* data, const XML_Char* text, int length) {
  auto& p = *static_cast<Printer*>(data);
  p.text += CodePage(p, text, static_cast<std::size_t>(length));
}

void XMLCALL Instruction(void* data, const XML_Char* target, const XML_Char* content) {
  auto& p = *static_cast<Printer*>(data);
  FlushText(p);
  Line(3, CodePage(p, target), "", CodePage(p, content));
}

// The comment itself is not printed, but it splits the text around it into two lines.
void XMLCALL Comment(void* data, const XML_Char*) { FlushText(*static_cast<Printer*>(data)); }

void XMLCALL StartCData(void* data) { FlushText(*static_cast<Printer*>(data)); }

// CDATA text is printed as it stands, without collapsing, even when it is empty. StartCData has
// already flushed what came before, so the buffer holds the section's own text.
void XMLCALL EndCData(void* data) {
  auto& p = *static_cast<Printer*>(data);
  Line(9, "", "", p.text);
  p.text.clear();
}

}  // namespace

int main(int argc, char** argv) {
  Printer p;
  const char* file = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "-r") p.normalize = false;
    else file = argv[i];
  }
  if (!file) {
    std::fputs("usage: xmlpartes_expat [-r] FILE\n", stderr);
    return 2;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return 1;
  p.document.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  p.toCodePage = iconv_open("CP1252", "UTF-8");
  p.parser = XML_ParserCreate(nullptr);
  XML_SetUserData(p.parser, &p);
  // Must be set before parsing starts, as expat does not accept the change later.
  XML_SetParamEntityParsing(p.parser, XML_PARAM_ENTITY_PARSING_ALWAYS);
  XML_SetElementHandler(p.parser, Start, End);
  XML_SetCharacterDataHandler(p.parser, Characters);
  XML_SetProcessingInstructionHandler(p.parser, Instruction);
  XML_SetCommentHandler(p.parser, Comment);
  XML_SetCdataSectionHandler(p.parser, StartCData, EndCData);
  // The document is parsed in a single call from the same buffer that Start looks into, so expat's
  // byte offsets can be used there directly.
  bool wellFormed =
      XML_Parse(p.parser, p.document.data(), static_cast<int>(p.document.size()), XML_TRUE) != XML_STATUS_ERROR;
  if (wellFormed) FlushText(p);
  else
    std::fprintf(stderr, "xmlpartes_expat: %s at line %lu\n", XML_ErrorString(XML_GetErrorCode(p.parser)),
                 XML_GetCurrentLineNumber(p.parser));
  XML_ParserFree(p.parser);
  iconv_close(p.toCodePage);
  // Lines printed before a parse error remain on standard output, so a caller has to check the
  // exit code: 1 for an unreadable or malformed file, 2 for wrong usage.
  return wellFormed ? 0 : 1;
}
