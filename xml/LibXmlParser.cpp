// The scanner of TXmlParser: loading, the part loop and one reader per kind of part.

#include "xml/LibXmlParser.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>

#include "platform/cp1252.h"
#include "platform/read_file.h"
#include "platform/strings.h"
#include "xml/codepage.h"
#include "xml/xml_text.h"

namespace xml {

namespace {

// Stands for the text of a parser without a document: one zero before an empty text.
constexpr char kNoText[2] = {0, 0};

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

// Position of the terminating '>' of `closing` searched from `from`, or the last character.
const char* EndOfDelimited(const char* from, const char* closing) {
  // The result is the last character of the closing mark, not the one after it: "-->" found at
  // offset 10 gives 12. Callers store it as PartEnd, and NextPart goes on at PartEnd + 1.
  const char* found = std::strstr(from, closing);
  return found ? found + std::strlen(closing) - 1 : LastCharacter(from);
}

// Characters that end a run of plain character data.
struct TContentStops {
  bool Stop[256] = {};
  constexpr TContentStops() {
    // Zero is a stop as well, so the scan in ReadContent halts at the end of a buffer or entity
    // value without knowing its length.
    Stop[0] = Stop[static_cast<unsigned char>('<')] = Stop[static_cast<unsigned char>('&')] = true;
  }
};
constexpr TContentStops kContentStops;

// The character of a predefined entity name, or 0.
char PredefinedEntity(std::string_view name) {
  if (name == "lt") return '<';
  if (name == "gt") return '>';
  if (name == "amp") return '&';
  if (name == "apos") return '\'';
  if (name == "quot") return '"';
  return 0;
}

// A character reference's name ("#x41", "#65"): its code point, or `fallback` when the digits
// do not form a number. False when the name is no character reference.
bool CharacterReference(std::string_view name, std::uint32_t fallback, std::uint32_t& code_point) {
  if (name.empty() || name[0] != '#') return false;
  // "#x41" is read from its third character in base 16 and "#65" from its second in base 10; both
  // give 65. Only a small x marks hexadecimal.
  bool hex = name.size() > 1 && name[1] == 'x';
  if (!ParseNumber(name.substr(hex ? 2 : 1), hex ? 16 : 10, code_point)) code_point = fallback;
  return true;
}

}  // namespace

TXmlParser::TXmlParser() : OpenEntities(*this) {}

TXmlParser::~TXmlParser() { ClearDocument(); }

// Open entities go first, since they hold positions to return to in Buffer. NormalizeContent is
// switched back on here, so a caller that wants raw content must turn it off after loading, while
// KeepOrigins is left as it was.
void TXmlParser::ClearDocument() {
  OpenEntities.Clear();
  OpenEntities.FreeClosedSources();
  DoctypeSource.reset();
  // Swapping with an empty vector gives the memory back, which clear would not do.
  std::vector<char>().swap(Buffer);
  SourceName.clear();
  XmlVersion.clear();
  RootName.clear();
  DeclaredEncoding = "UTF-8";
  CurrentEncoding = "UTF-8";
  Standalone = false;
  DoctypeEnd = DoctypeStart = nullptr;
  NormalizeContent = true;
  ElementDefs.Clear();
  GeneralEntities.Clear();
  ParamEntities.Clear();
  NotationDefs.Clear();
  ReplacedDefs.clear();
  PartAttributes.Clear();
  // Positions into the old buffer must not survive it.
  PartKind = PartNone;
  PartStart = PartEnd = nullptr;
  NoSemicolonFrom = nullptr;
  ExpandedBytes = 0;
}

bool TXmlParser::LoadFile(const std::string& file_name) {
  ClearDocument();
  std::vector<char> bytes;
  try {
    if (!platform::ReadWholeFile(file_name, bytes)) return false;
    // The closing zero ends every scan over the buffer. Adding it may allocate, so it stays inside
    // the try; on failure the parser is left without a document.
    bytes.push_back(0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  Buffer = std::move(bytes);
  SourceName = file_name;
  TakeUtf16AsUtf8();
  return true;
}

void TXmlParser::LoadText(std::string_view text, std::string source_name) {
  // This releases the old document, so text must not be a view into this parser's own buffer.
  ClearDocument();
  Buffer.reserve(text.size() + 1);
  Buffer.assign(text.begin(), text.end());
  Buffer.push_back(0);
  SourceName = std::move(source_name);
  TakeUtf16AsUtf8();
}

// A UTF-16 document is turned into UTF-8 once, when it is loaded, and then read as UTF-8 ones
// are; the UTF-16 name its declaration may give makes CurrentEncoding UTF-8.
void TXmlParser::TakeUtf16AsUtf8() {
  // The closing zero is left out, as it is no part of the UTF-16 units. It is added again after
  // the conversion.
  const std::string_view bytes(Buffer.data(), Buffer.size() - 1);
  std::size_t mark_size;
  const TUtf16Order order = DetectUtf16(bytes, mark_size);
  if (order == TUtf16Order::None) return;
  const std::string_view units = bytes.substr(mark_size);
  std::string text;
  if (AppendUtf16AsUtf8(units, order, text) < units.size()) text += "\xEF\xBF\xBD";  // cut off
  Buffer.assign(text.begin(), text.end());
  Buffer.push_back(0);
  DeclaredEncoding = "UTF-16";
}

const char* TXmlParser::DocumentStart() const { return Buffer.empty() ? kNoText + 1 : Buffer.data(); }

// Rewinds to the start of the document for another pass. The buffer and the element and entity
// definitions stay; a null PartStart is what makes NextPart begin at the first character.
void TXmlParser::BeginScan() {
  PartKind = PartNone;
  PartName.clear();
  PartText.clear();
  PartStart = PartEnd = nullptr;
  PartAttributes.Clear();
  OpenEntities.Clear();
  OpenEntities.FreeClosedSources();
  NoSemicolonFrom = nullptr;
  ExpandedBytes = 0;
}

// Reads one part and leaves its bounds in PartStart and PartEnd, both inclusive. The next call
// goes on behind PartEnd, which may lie in an entity's text instead of the document, so entities
// that contain markup are read by the same loop.
bool TXmlParser::NextPart() {
  for (;;) {
    const char* pos;
    if (!PartStart) {
      pos = DocumentStart();
      if (StartsWith(pos, kUtf8Bom)) {
        pos += 3;
        DeclaredEncoding = "UTF-8";
      }
    } else {
      pos = PartEnd + 1;
    }
    // Leave every entity whose text ends here, not only the innermost one: an entity referred to
    // at the very end of another must not end the document.
    while (*pos == 0 && OpenEntities.Count() > 0) pos = OpenEntities.Leave();
    if (*pos == 0) {
      PartStart = Buffer.empty() ? kNoText + 1 : &Buffer.back();
      // With PartEnd one before the closing zero, a further call lands on that zero again and
      // returns false once more.
      PartEnd = PartStart - 1;
      OpenEntities.Clear();
      return false;
    }
    PartStart = pos;
    if (pos[0] != '<') {
      ReadContent(pos);
      // Content that was only white space is passed over; PartEnd is already set, so the loop
      // moves on to the next part.
      if (NormalizeContent && PartText.empty()) continue;
    } else if (pos[1] == '?') {
      // The white space test keeps targets that merely begin with xml, such as "<?xml-stylesheet",
      // out of the declaration branch.
      if (StartsWith(pos, "<?xml") && IsWhite(pos[5])) ReadXmlDecl(pos);
      else ReadInstruction(pos);
    } else if (StartsWith(pos, "<!--")) {
      PartKind = PartComment;
      PartEnd = CommentEnd(pos);
    } else if (StartsWith(pos, "<!DOCTYPE")) {
      ReadDoctype(pos);
    } else if (StartsWith(pos, "<![CDATA[")) {
      ReadCData(pos);
    } else {
      ReadTag(pos);
    }
    return true;
  }
}

const char* TXmlParser::FindSemicolon(const char* from) {
  // Once a search has failed, later ampersands are answered from the remembered position. Without
  // it, a long text with many ampersands and no semicolon would be searched to its end for each
  // one.
  if (NoSemicolonFrom && from >= NoSemicolonFrom) return nullptr;
  const char* found = std::strchr(from, ';');
  if (!found) NoSemicolonFrom = from;
  return found;
}

void TXmlParser::ReadXmlDecl(const char* pos) {
  const char* stop = ParseAttributes(pos + 5);
  // Only a declaration in the document itself describes the document. One at the head of an
  // external entity changes just CurrentEncoding, which governs how the text that follows is
  // decoded.
  if (OpenEntities.Count() == 0) {
    XmlVersion = PartAttributes.ValueOf("version");
    DeclaredEncoding = PartAttributes.ValueOf("encoding");
    Standalone = PartAttributes.ValueOf("standalone") == "yes";
  }
  PartEnd = EndOfDelimited(stop, "?>");
  CurrentEncoding = PartAttributes.ValueOf("encoding");
  if (CurrentEncoding.empty()) CurrentEncoding = "UTF-8";
  // DecodeText and the origin code compare with "UTF-8" exactly, so a declared "utf-8" has to be
  // put in capitals.
  CurrentEncoding = platform::AsciiUpper(CurrentEncoding);
  // A UTF-16 text has been turned into UTF-8 when it was loaded.
  if (IsUtf16Name(CurrentEncoding)) CurrentEncoding = "UTF-8";
  PartKind = PartXmlDecl;
  PartName.clear();
  PartText.clear();
}

void TXmlParser::ReadInstruction(const char* pos) {
  PartKind = PartInstruction;
  const char* close = std::strstr(pos + 2, "?>");
  PartEnd = close ? close + 1 : LastCharacter(pos);
  const char* target = pos + 2;
  const char* after_target = target;
  while (*after_target && *after_target != '>' && *after_target != '?' && !IsWhite(*after_target)) ++after_target;
  PartName.assign(target, after_target);
  const char* text_end = close ? close : PartEnd + 1;
  // The text keeps the white space after the target: <?go a="1"?> gives the name "go" and a text
  // that begins with a blank. The same stretch is also parsed as attributes, whose values stay
  // undecoded.
  PartText.assign(after_target, std::max(after_target, text_end));
  ParseAttributes(after_target);
}

// The search starts behind the four opening characters, so that the dashes of "<!-->" do not close
// the comment they open.
const char* TXmlParser::CommentEnd(const char* pos) const { return EndOfDelimited(pos + 4, "-->"); }

void TXmlParser::ReadCData(const char* pos) {
  PartKind = PartCData;
  const char* content = pos + 9;
  const char* close = std::strstr(pos, "]]>");
  PartEnd = close ? close + 2 : LastCharacter(pos);
  const char* content_end = close ? close : PartEnd + 1;
  PartText.clear();
  // Only the encoding is converted; references are not expanded and white space is not packed.
  DecodeText(std::string_view(content, static_cast<std::size_t>(content_end - content)), PartText);
  if (KeepOrigins) {
    PartOrigins.clear();
    KeepRunOrigins(content, content_end, 0);
  }
}

void TXmlParser::ReadTag(const char* pos) {
  PartKind = PartStartTag;
  const char* name = pos + 1;
  if (*name == '/') {
    PartKind = PartEndTag;
    ++name;
  }
  const char* name_end = name;
  while (*name_end && *name_end != '>' && *name_end != '/' && !IsWhite(*name_end)) ++name_end;
  PartName.assign(name, name_end);
  const char* stop = ParseAttributes(name_end);
  if (*stop == '/') PartKind = PartEmptyTag;
  // The search starts where the attributes ended, so a '>' inside a quoted value does not close
  // the tag.
  const char* close = std::strchr(stop, '>');
  PartEnd = close ? close : LastCharacter(stop);
  if (PartKind == PartEndTag) return;
  // Defaults are added before the loop below, so they pass through the same expansion and blank
  // packing as values written in the tag.
  ApplyAttributeDefaults();
  for (const auto& attr : PartAttributes) {
    AttrScratch.clear();
    AppendAttrValue(attr->Value, false, AttrScratch, 0);
    // The swap leaves the raw value in the scratch string, from where it is copied to Written for
    // AttributeUtf8. Reusing one scratch string saves allocations.
    attr->Value.swap(AttrScratch);
    attr->Written.assign(AttrScratch);
    // Depends on the order of the enumeration: types after TypeCData get their blanks packed.
    if (attr->DeclaredType > TypeCData) PackBlanks(attr->Value);
  }
}

// Collects name and value pairs without decoding them and returns the place where it stopped: the
// closing zero, a '>', or a character that cannot start a name, such as the '/' of <br/> or the
// '?' of a declaration.
const char* TXmlParser::ParseAttributes(const char* pos) {
  PartAttributes.Clear();
  enum { ExpectName, ExpectEquals, ExpectValue } state = ExpectName;
  std::string_view name;
  const char* p = pos;
  for (;;) {
    char c = *p;
    if (c == 0 || c == '>') return p;
    if (IsWhite(c)) {
      ++p;
      continue;
    }
    switch (state) {
      case ExpectName: {
        if (!IsNameStart(c)) return p;
        const char* end = p;
        while (*end && *end != '>' && *end != '/' && *end != '=' && !IsWhite(*end)) ++end;
        name = std::string_view(p, static_cast<std::size_t>(end - p));
        p = end;
        state = ExpectEquals;
        break;
      }
      case ExpectEquals:
        if (c == '=') state = ExpectValue;
        ++p;
        break;
      case ExpectValue:
        if (c == '"' || c == '\'') {
          const char* value = p + 1;
          const char* close = std::strchr(value, c);
          // Without a closing quote the value takes the rest of the text.
          const char* value_end = close ? close : value + std::strlen(value);
          PartAttributes.Add(name, std::string_view(value, static_cast<std::size_t>(value_end - value)), ValueGiven);
          p = close ? close + 1 : value_end;
          state = ExpectName;
        } else {
          ++p;
        }
        break;
    }
  }
}

void TXmlParser::ApplyAttributeDefaults() {
  const TElemDef* element = ElementDefs.FindNode(PartName);
  if (!element) return;
  for (const auto& def : *element) {
    TAttr* attr = PartAttributes.FindNode(def->Name);
    // An attribute absent from the tag is added only when its declaration has a value, so an empty
    // default leaves no trace.
    if (!attr && !def->Value.empty()) attr = &PartAttributes.Add(def->Name, def->Value, ValueDefaulted);
    if (!attr) continue;
    if (def->DefaultKind == DefaultImplied) attr->ValueKind = ValueImplied;
    if (def->DefaultKind == DefaultFixed) {
      attr->ValueKind = ValueFixed;
      // A fixed attribute gets the declared value whatever the tag says.
      attr->Value = def->Value;
    }
    attr->DeclaredType = def->DeclaredType;
  }
}

// Gathers character data up to the next '<', going into entities and out again on the way, so one
// part can join text from several sources. Plain characters are collected as a run and decoded
// together when a stop character is met.
void TXmlParser::ReadContent(const char* pos) {
  PartKind = PartContent;
  PartText.clear();
  const char* p = pos;
  const char* run = p;
  if (KeepOrigins) PartOrigins.clear();
  auto flush_run = [&] {
    if (p <= run) return;
    const std::size_t before = PartText.size();
    DecodeText(std::string_view(run, static_cast<std::size_t>(p - run)), PartText);
    if (KeepOrigins) KeepRunOrigins(run, p, before);
  };
  for (;;) {
    while (!kContentStops.Stop[static_cast<unsigned char>(*p)]) ++p;
    if (*p == '<') break;
    if (*p == 0) {
      if (OpenEntities.Count() == 0) break;
      flush_run();
      // The entity's text is used up, and reading resumes right behind the reference that opened
      // it.
      p = run = OpenEntities.Leave();
      continue;
    }
    flush_run();
    const std::size_t before = PartText.size();
    const char* amp = p;
    p = run = AppendReference(p);
    // PartText has not grown when an entity was entered; its characters get their origins later,
    // as they are read.
    if (KeepOrigins && PartText.size() > before) KeepReferenceOrigin(amp, before);
  }
  flush_run();
  PartEnd = p - 1;
  if (NormalizeContent) {
    TrimWhite(PartText);
    PackWhite(PartText, true);
  }
}

// Handles the reference at `amp` in character data: appends its text, or enters the entity.
// Returns where scanning goes on.
const char* TXmlParser::AppendReference(const char* amp) {
  const char* semicolon = FindSemicolon(amp + 1);
  if (!semicolon) return amp + 1;
  std::string_view name(amp + 1, static_cast<std::size_t>(semicolon - amp - 1));
  const char* after = semicolon + 1;
  std::uint32_t code_point;
  if (CharacterReference(name, ' ', code_point)) {
    PartText += CharacterFor(code_point);
    return after;
  }
  if (char predefined = PredefinedEntity(name)) {
    PartText += predefined;
    return after;
  }
  const TEntityDef* entity = GeneralEntities.FindNode(name);
  if (entity && OpenEntities.Count() < MaxEntityDepth) {
    // Recorded for the outermost reference only, so text from nested entities is still traced to a
    // place in the document.
    if (OpenEntities.Count() == 0) OpenedBy = {OffsetOf(amp, false), OffsetOf(after, true)};
    if (!entity->Value.empty()) {
      if (ExpansionAllowed(entity->Value.size())) {
        OpenEntities.Enter(nullptr, after);
        // Scanning continues directly in the stored value, so the definition must stay unchanged
        // until the entity is left.
        return entity->Value.c_str();
      }
    } else if (auto source = OpenBoundedExternal(*entity)) {
      // Taken before the move, after which source no longer holds the parser.
      const char* start = source->DocumentStart();
      OpenEntities.Enter(std::move(source), after);
      return start;
    }
  }
  // An unknown or refused entity leaves its bare name: "&foo;" becomes "foo".
  PartText += name;
  return after;
}

std::string_view TXmlParser::DocumentText() const {
  return Buffer.empty() ? std::string_view() : std::string_view(Buffer.data(), Buffer.size() - 1);
}

bool TXmlParser::InDocument(const char* pos) const {
  const std::string_view text = DocumentText();
  // std::less_equal gives a consistent order even for pointers into different buffers, where the
  // built-in comparison promises none. The end position counts as inside, because the end of the
  // last part lies there.
  const std::less_equal<const char*> at_most;
  return !text.empty() && at_most(text.data(), pos) && at_most(pos, text.data() + text.size());
}

// A position in the document's own text, or else the reference that opened the entity being read.
std::size_t TXmlParser::OffsetOf(const char* pos, bool end) const {
  if (InDocument(pos)) return static_cast<std::size_t>(pos - DocumentText().data());
  return end ? OpenedBy.End : OpenedBy.Begin;
}

TXmlParser::TOrigin TXmlParser::PartOrigin() const {
  return {OffsetOf(PartStart, false), OffsetOf(PartEnd + 1, true)};
}

// The characters of a run decoded into PartText from `text_before` on, one byte each.
void TXmlParser::KeepRunOrigins(const char* run, const char* run_end, std::size_t text_before) {
  if (!InDocument(run)) {
    PartOrigins.resize(PartText.size(), OpenedBy);
    return;
  }
  const std::size_t start = OffsetOf(run, false);
  const bool utf8 = CurrentEncoding == "UTF-8";
  std::size_t at = start;
  const std::size_t end = start + static_cast<std::size_t>(run_end - run);
  const std::string_view text = DocumentText();
  for (std::size_t i = text_before; i < PartText.size(); ++i) {
    // One output byte can stand for several source bytes: é takes two in UTF-8, so at offset 7 its
    // origin is 7 to 9.
    const std::size_t size = utf8 ? Utf8CharSize(static_cast<unsigned char>(text[at]), end - at - 1) : 1;
    PartOrigins.push_back({at, at + size});
    at = std::min(at + size, end);
  }
}

void TXmlParser::KeepReferenceOrigin(const char* amp, std::size_t text_before) {
  const char* semicolon = std::strchr(amp, ';');
  PartOrigins.resize(text_before);
  // All characters a reference produced share its whole range: "&amp;" at offset 10 gives 10 to
  // 15.
  PartOrigins.resize(PartText.size(), {OffsetOf(amp, false), OffsetOf(semicolon ? semicolon + 1 : amp + 1, true)});
}

std::string TXmlParser::AttributeUtf8(std::string_view name) const {
  const TAttr* attr = PartAttributes.FindNode(name);
  if (!attr) return {};
  // Value is held in Windows-1252, where a character such as ł is already lost. The written text
  // is returned when it needs no expansion or white space change; otherwise Value is converted
  // back.
  if (CurrentEncoding == "UTF-8" && attr->ValueKind == ValueGiven && attr->Written.find('&') == std::string::npos &&
      attr->Written.find_first_of("\t\n\r") == std::string::npos)
    return attr->Written;
  return platform::Cp1252ToUtf8(attr->Value);
}

std::string TXmlParser::NormalizeAttrValue(std::string_view value, bool already_decoded) {
  std::string out;
  AppendAttrValue(value, already_decoded, out, 0);
  return out;
}

void TXmlParser::AppendAttrValue(std::string_view value, bool already_decoded, std::string& out, std::size_t depth) {
  std::size_t run = 0, i = 0;
  bool no_semicolon_ahead = false;
  auto flush_run = [&] {
    if (i == run) return;
    std::string_view text = value.substr(run, i - run);
    if (already_decoded) out.append(text);
    else DecodeText(text, out);
  };
  while (i < value.size()) {
    char c = value[i];
    // Each tab or line break becomes one blank, so a carriage return with a line feed gives two.
    if (c == '\t' || c == '\n' || c == '\r') {
      flush_run();
      out += ' ';
      run = ++i;
      continue;
    }
    if (c != '&') {
      ++i;
      continue;
    }
    std::size_t semicolon = std::string_view::npos;
    // Starting two behind the ampersand demands a name of at least one character, so the semicolon
    // of "&;" does not end a reference.
    if (!no_semicolon_ahead && i + 2 <= value.size()) semicolon = value.find(';', i + 2);
    flush_run();
    if (semicolon == std::string_view::npos) {
      no_semicolon_ahead = true;
      run = ++i;
      continue;
    }
    std::string_view name = value.substr(i + 1, semicolon - i - 1);
    std::uint32_t code_point;
    const TEntityDef* entity;
    // Digits that form no number give 191, the inverted question mark that also replaces
    // characters outside the code page; ReadContent's references give a blank instead.
    if (CharacterReference(name, 191, code_point)) {
      out += CharacterFor(code_point);
    } else if (char predefined = PredefinedEntity(name)) {
      out += predefined;
    } else if (!((entity = GeneralEntities.FindNode(name)) && depth < MaxEntityDepth &&
                 AppendEntityToAttr(*entity, out, depth + 1))) {
      out += name;
    }
    run = i = semicolon + 1;
  }
  flush_run();
}

// Appends an entity's replacement text to an attribute value; false when the bounds refuse it.
bool TXmlParser::AppendEntityToAttr(const TEntityDef& entity, std::string& out, std::size_t depth) {
  if (!entity.Value.empty()) {
    if (!ExpansionAllowed(entity.Value.size())) return false;
    AppendAttrValue(entity.Value, false, out, depth);
    return true;
  }
  std::string text;
  if (!ExternalEntityText(entity, text)) return false;
  // The text of an external entity arrives decoded, and decoding it twice would garble its
  // accented letters. An internal value is still raw and is decoded above.
  AppendAttrValue(text, true, out, depth);
  return true;
}

void TXmlParser::DecodeText(std::string_view raw, std::string& out) {
  // Any encoding other than UTF-8 is copied byte for byte, as if already in the code page.
  if (CurrentEncoding == "UTF-8") AppendUtf8ToCodePage(raw, '\xBF', out);
  else out.append(raw);
}

char TXmlParser::CharacterFor(std::uint32_t code_point) { return platform::Cp1252Byte(code_point, '\xBF'); }

void TXmlParser::DtdDeclarationFound(const TDtdDeclaration&) {}

}  // namespace xml
