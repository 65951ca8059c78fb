// The document type declaration: the DOCTYPE walk, the declarations of the internal subset and
// of an external DTD file, and parameter and character reference expansion in them.

#include "xml/dtd.h"

#include <cstring>
#include <functional>

#include "platform/cp1252.h"
#include "xml/LibXmlParser.h"
#include "xml/xml_text.h"

namespace xml {

namespace {

bool IsQuote(char c) { return c == '"' || c == '\''; }

// The end of a declaration whose walk stopped at `stop` (a '>' or the end of the text).
const char* DeclarationEnd(const char* stop) {
  const char* close = std::strchr(stop, '>');
  return close ? close : LastCharacter(stop);
}

// A quoted literal starting at its opening quote; `last` is the closing quote, or the last
// character of the text when the quote is never closed.
struct TQuoted {
  // A view into the scanned text, valid as long as that text is.
  std::string_view Text;
  const char* Last;
};

TQuoted ExtractQuoted(const char* quote) {
  const char* text = quote + 1;
  const char* close = std::strchr(text, *quote);
  if (close) return {std::string_view(text, static_cast<std::size_t>(close - text)), close};
  std::size_t length = std::strlen(text);
  // With nothing after the opening quote this is the quote itself, so Last + 1 is the terminating
  // zero and callers can resume there.
  return {std::string_view(text, length), text + length - 1};
}

// Advances over a name: up to a white-space character, '>', the end, or one of `stops`.
const char* NameEnd(const char* pos, const char* stops) {
  while (*pos && *pos != '>' && !IsWhite(*pos) && !std::strchr(stops, *pos)) ++pos;
  // The loop tests for the zero byte before calling strchr, which would otherwise find the
  // terminator of `stops` and count it as a match.
  return pos;
}

// Advances to the next quote, '>', '[' or the end of the text.
const char* NextLiteral(const char* pos) {
  while (*pos && *pos != '>' && *pos != '[' && !IsQuote(*pos)) ++pos;
  return pos;
}

// Fills the fields common to the declaration kinds; callers add the pointer or text that belongs
// to their kind. The positions point into the text being scanned, which may be an entity's.
TDtdDeclaration Declaration(TDeclarationKind kind, const char* start, const char* end) {
  TDtdDeclaration declaration;
  declaration.Kind = kind;
  declaration.StartPos = start;
  declaration.EndPos = end;
  if (kind == DeclError) declaration.ErrorPos = start;
  return declaration;
}

// Matches the exact upper-case spelling. The table must keep the order of the enumerators that
// start at TypeCData, since the index is added to it: "IDREF" is at 2 and gives TypeCData + 2.
TDeclaredType TypeNamed(std::string_view name) {
  static constexpr std::string_view kNames[] = {"CDATA", "ID", "IDREF", "IDREFS", "ENTITY",
                                                "ENTITIES", "NMTOKEN", "NMTOKENS"};
  for (std::size_t i = 0; i < std::size(kNames); ++i)
    if (kNames[i] == name) return static_cast<TDeclaredType>(TypeCData + i);
  return TypeNone;
}

}  // namespace

// EndPos is the last character consumed, and callers go on at EndPos + 1. Without either keyword
// it stays at `start`, so such a caller still advances by one character and cannot loop in place.
TExternalID::TExternalID(const char* start) : EndPos(start) {
  bool is_public = StartsWith(start, "PUBLIC");
  if (!is_public && !StartsWith(start, "SYSTEM")) return;
  const char* pos = NextLiteral(start + 6);
  if (!IsQuote(*pos)) {
    // Stopping one short leaves the '>', '[' or terminating zero for the caller to see.
    EndPos = pos - 1;
    return;
  }
  TQuoted first = ExtractQuoted(pos);
  EndPos = first.Last;
  if (!is_public) {
    SystemLiteral.assign(first.Text);
    return;
  }
  PublicLiteral.assign(first.Text);
  // Keeps the search for the second literal from starting beyond the terminating zero, as it would
  // when the first literal runs to the end of the text. SystemLiteral then stays empty.
  if (!first.Last[0] || !first.Last[1]) return;
  pos = NextLiteral(first.Last + 1);
  if (!IsQuote(*pos)) {
    EndPos = pos - 1;
    return;
  }
  TQuoted second = ExtractQuoted(pos);
  SystemLiteral.assign(second.Text);
  EndPos = second.Last;
}

// Walks the declaration one character at a time, following parameter entities into their
// replacement text and returning at its end. The first DOCTYPE fills RootName and the definition
// lists; its end is remembered so that meeting it again costs no second reading.
void TXmlParser::ReadDoctype(const char* pos) {
  PartKind = PartDoctype;
  OpenEntities.Clear();
  if (DoctypeEnd) {
    // The DOCTYPE analysed before ends where it ended then; any further one, which a document
    // should not have, is passed over up to its first '>' (jumping back would never end).
    PartEnd = pos == DoctypeStart ? DoctypeEnd : DeclarationEnd(pos);
    return;
  }
  DoctypeStart = pos;
  enum { BeforeName, AfterName, AfterSubset } state = BeforeName;
  const char* p = pos + 9;
  for (;;) {
    char c = *p;
    const char* end = nullptr;
    if (c == 0) {
      // A zero byte inside an entity ends its replacement text, not the document, so the walk
      // resumes after the reference.
      if (OpenEntities.Count() > 0) {
        p = OpenEntities.Leave();
        continue;
      }
      end = p - 1;  // the last character, so that scanning goes on at the end of the text
    } else if (c == '>') {
      // A closing '>' that comes from an entity's text is reported as an error but still ends the
      // DOCTYPE.
      if (OpenEntities.Count() > 0) DtdDeclarationFound(Declaration(DeclError, p, p));
      end = p;
    }
    if (end) {
      // The end position may lie in an external entity's text. Clear keeps that text readable, and
      // KeepDoctypeSource below can still take it over.
      OpenEntities.Clear();
      // Instructions in the subset change the part's fields; the part is still the DOCTYPE.
      PartKind = PartDoctype;
      PartName.clear();
      PartText.clear();
      KeepDoctypeSource(end);
      DoctypeEnd = PartEnd = end;
      return;
    }
    if (c == '%') {
      p = SkipParamRef(p);
    } else if (c == '[') {
      state = AfterSubset;
      // The reading stops on the ']' or '>' without consuming it; the next turn of this loop
      // handles that character.
      p = ReadDtdDeclarations(p + 1);
    } else if (c == ']') {
      state = AfterSubset;
      ++p;
    } else if (IsWhite(c)) {
      ++p;
    } else if (state == BeforeName) {
      if (IsNameStart(c)) {
        // Stopping at '[' lets a subset follow the name directly: "a[" gives the root name "a".
        const char* name_end = NameEnd(p, "[");
        RootName.assign(p, name_end);
        p = name_end;
        state = AfterName;
      } else {
        ++p;
      }
    } else if (state == AfterName) {
      if (StartsWith(p, "SYSTEM") || StartsWith(p, "PUBLIC")) {
        TExternalID id(p);
        // The external DTD is read as soon as its identifier is met, ahead of a subset that
        // follows. An element, attribute or entity declared again in that subset therefore
        // replaces the one from the external file.
        ReadExternalDtd(id);
        p = id.EndPos + 1;
      } else {
        ++p;
      }
    } else {
      DtdDeclarationFound(Declaration(DeclError, p, p));
      ++p;
    }
  }
}

// A later scan jumps to DoctypeEnd; keep the text it lies in when that is an external entity's.
void TXmlParser::KeepDoctypeSource(const char* end) {
  // std::less_equal gives a defined order even for pointers into different blocks, which the
  // built-in comparison does not. The last element of Buffer is the terminating zero, so the range
  // includes it.
  std::less_equal<const char*> before;
  if (!Buffer.empty() && before(Buffer.data(), end) && before(end, &Buffer.back())) return;
  if (auto source = OpenEntities.TakeSourceHolding(end)) DoctypeSource = std::move(source);
}

// Handles a '%' and returns where scanning goes on: just after the '%' when no semicolon follows,
// at the start of the replacement text when the entity is entered, otherwise after the whole
// reference.
const char* TXmlParser::SkipParamRef(const char* percent) {
  const char* semicolon = FindSemicolon(percent + 1);
  if (!semicolon) return percent + 1;
  std::string_view name(percent + 1, static_cast<std::size_t>(semicolon - percent - 1));
  const TEntityDef* entity = ParamEntities.FindNode(name);
  // The depth is tested first because ExpansionAllowed charges the budget when it agrees; a
  // reference refused for its depth costs nothing.
  if (entity && OpenEntities.Count() < MaxEntityDepth && ExpansionAllowed(entity->Value.size())) {
    OpenEntities.Enter(nullptr, semicolon + 1);
    // The scanner now walks inside the stored string itself, so the definition must not be freed
    // or changed while its text is open.
    return entity->Value.c_str();
  }
  return semicolon + 1;
}

void TXmlParser::ReadExternalDtd(const TExternalID& id) {
  // A fixed charge is taken before the file is opened, so that many references to small or absent
  // files also use up the budget; the size loaded is charged afterwards.
  if (OpenEntities.Count() >= MaxEntityDepth || !ExpansionAllowed(ExternalEntityCharge)) return;
  std::unique_ptr<TXmlParser> dtd = OpenExternalEntity(id.SystemLiteral, id.PublicLiteral, "");
  if (!dtd || !ExpansionAllowed(dtd->Buffer.size())) return;
  // Starting at the first "<!" passes over an XML declaration or other text at the head of the
  // file.
  const char* declarations = std::strstr(dtd->DocumentStart(), "<!");
  if (!declarations) return;
  std::size_t floor = OpenEntities.Count();
  // The remembered position belongs to the text scanned until now and means nothing in the DTD's
  // text. It is reset again below because the DTD's text is freed on return.
  NoSemicolonFrom = nullptr;
  // This parser reads the text owned by `dtd`, so the definitions land in its own lists. Positions
  // passed to DtdDeclarationFound meanwhile point into that text and must not be kept past the
  // return.
  ReadDtdDeclarations(declarations);
  // Return positions inside the DTD's text must not outlive it.
  while (OpenEntities.Count() > floor) OpenEntities.Leave();
  NoSemicolonFrom = nullptr;
}

const char* TXmlParser::ReadDtdDeclarations(const char* start) {
  // Only entities entered by this reading are left at the end of their text; the reading of an
  // external DTD thus ends with the DTD's own text.
  std::size_t saved_floor = DtdEntityFloor;
  // With two entities already open the floor is 2: a zero byte at that depth ends this reading,
  // while one at depth 3 leaves the entity entered here. The old floor is restored at the end
  // because readings nest.
  DtdEntityFloor = OpenEntities.Count();
  const char* p = start;
  for (;;) {
    char c = *p;
    if (c == 0) {
      if (OpenEntities.Count() <= DtdEntityFloor) break;
      p = OpenEntities.Leave();
    } else if (c == '>' || c == ']') {
      break;
    } else if (c == '%') {
      p = SkipParamRef(p);
    } else if (c != '<') {
      ++p;
    } else if (StartsWith(p, "<!ELEMENT")) {
      // Each reader returns the last character of its declaration, so one more step leads to what
      // follows it, or to the terminating zero when the declaration was never closed.
      p = ReadElementDecl(p) + 1;
    } else if (StartsWith(p, "<!ATTLIST")) {
      p = ReadAttListDecl(p) + 1;
    } else if (StartsWith(p, "<!ENTITY")) {
      p = ReadEntityDecl(p) + 1;
    } else if (StartsWith(p, "<!NOTATION")) {
      p = ReadNotationDecl(p) + 1;
    } else if (p[1] == '?') {
      // Overwrites PartName, PartText and PartEnd, which are copied or used at once. The
      // attributes are passed by pointer and hold until the next instruction is parsed.
      ReadInstruction(p);
      TDtdDeclaration declaration = Declaration(DeclInstruction, p, PartEnd);
      declaration.Target = PartName;
      declaration.Content = PartText;
      declaration.Attributes = &PartAttributes;
      DtdDeclarationFound(declaration);
      p = PartEnd + 1;
    } else if (StartsWith(p, "<!--")) {
      const char* end = CommentEnd(p);
      DtdDeclarationFound(Declaration(DeclComment, p, end));
      p = end + 1;
    } else {
      // Moving by a single character lets the reading pick up the next recognisable declaration
      // after unknown markup.
      DtdDeclarationFound(Declaration(DeclError, p, p));
      ++p;
    }
  }
  DtdEntityFloor = saved_floor;
  return p;
}

const char* TXmlParser::ReadElementDecl(const char* pos) {
  const char* name = pos + 9;
  while (*name && !IsNameStart(*name)) ++name;
  const char* name_end = NameEnd(name, "");
  const char* close = std::strchr(name_end, '>');
  const char* model_end = close ? close : name_end + std::strlen(name_end);

  auto element = std::make_unique<TElemDef>();
  element->Name.assign(name, name_end);
  std::string model(name_end, model_end);
  // White space goes before the references are expanded, so blanks that come from an entity's text
  // stay in the model.
  DeleteWhite(model);
  element->ContentModel = ExpandParamRefs(model);
  const std::string& m = element->ContentModel;
  // The longer "(#PCDATA" must be tested before the plain "(": "(#PCDATA|b)*" is mixed, "(a,b)" is
  // elements. "ANY", an empty model and unknown words all end as ContentAny.
  if (m == "EMPTY") element->ContentKind = ContentEmpty;
  else if (m.starts_with("(#PCDATA")) element->ContentKind = ContentMixed;
  else if (m.starts_with("(")) element->ContentKind = ContentElements;
  else element->ContentKind = ContentAny;

  if (const TElemDef* earlier = ElementDefs.FindNode(element->Name)) ElementDefs.Detach(earlier);
  TDtdDeclaration declaration = Declaration(DeclElement, pos, close ? close : LastCharacter(name_end));
  declaration.ElementDef = &ElementDefs.AddSorted(std::move(element));
  DtdDeclarationFound(declaration);
  return declaration.EndPos;
}

// Runs a small state machine over the text, with one round per attribute: name, type, then
// default. Parameter references are entered in place, so an entity may supply a part of an
// attribute or several whole ones.
const char* TXmlParser::ReadAttListDecl(const char* pos) {
  enum { ElementName, AttributeName, AttributeType, NotationList, Default } state = ElementName;
  TElemDef* element = nullptr;
  TAttrDef* attr = nullptr;
  const char* p = pos + 9;
  auto read_name = [&p] {
    // Quotes and '#' end a name too, so "CDATA#IMPLIED" splits into type and default without a
    // blank between.
    const char* end = NameEnd(p, "\"'#");
    std::string_view name(p, static_cast<std::size_t>(end - p));
    p = end;
    return name;
  };
  // The text from after the current character up to the next ')'; p moves past the ')'.
  auto read_parenthesised = [&p] {
    const char* close = std::strchr(p, ')');
    const char* end = close ? close : p + std::strlen(p);
    // The check keeps the start from passing the end when the current character is the last one.
    std::string text(p + 1 < end ? p + 1 : end, end);
    p = close ? close + 1 : end;
    return text;
  };
  for (;;) {
    char c = *p;
    if (c == 0) {
      // At the floor the text itself has ended and the declaration is unclosed; above it, just an
      // entity's text has.
      if (OpenEntities.Count() <= DtdEntityFloor) break;
      p = OpenEntities.Leave();
      continue;
    }
    if (c == '>') break;
    if (c == '%') {
      p = SkipParamRef(p);
      continue;
    }
    if (IsWhite(c)) {
      ++p;
      continue;
    }
    switch (state) {
      case ElementName: {
        std::string_view name = read_name();
        element = ElementDefs.FindNode(name);
        // Attributes may be declared for an element not declared so far; it gets a definition that
        // allows any content.
        if (!element) {
          auto created = std::make_unique<TElemDef>();
          created->Name.assign(name);
          created->ContentKind = ContentAny;
          created->ContentModel = "ANY";
          element = &ElementDefs.AddSorted(std::move(created));
        }
        state = AttributeName;
        break;
      }
      case AttributeName: {
        auto created = std::make_unique<TAttrDef>();
        created->Name.assign(read_name());
        // The later of two declarations of one attribute wins. `attr` then points at the stored
        // definition, which the following states fill in.
        if (const TAttrDef* earlier = element->FindNode(created->Name)) element->Detach(earlier);
        attr = &element->AddSorted(std::move(created));
        state = AttributeType;
        break;
      }
      case AttributeType:
        if (c == '(') {
          std::string values = read_parenthesised();
          DeleteWhite(values);
          // "( a | b )" is stored as "a|b", without the parentheses.
          attr->TypeText = ExpandCharRefs(ExpandParamRefs(values));
          attr->DeclaredType = TypeEnumeration;
          state = Default;
        } else if (StartsWith(p, "NOTATION")) {
          attr->DeclaredType = TypeNotation;
          p += 8;
          state = NotationList;
        } else {
          attr->TypeText.assign(read_name());
          attr->DeclaredType = TypeNamed(attr->TypeText);
          state = Default;
        }
        break;
      case NotationList:
        attr->NotationNames = ExpandParamRefs(read_parenthesised());
        DeleteWhite(attr->NotationNames);
        state = Default;
        break;
      case Default:
        if (IsQuote(c)) {
          TQuoted value = ExtractQuoted(p);
          // Parameter references go first, so a '%' written as "&#37;" is not taken for the start
          // of one.
          attr->Value = ExpandCharRefs(ExpandParamRefs(value.Text));
          p = value.Last + 1;
          state = AttributeName;
        } else if (c == '#') {
          const char* end = NameEnd(p, "\"'");
          std::string keyword = ExpandParamRefs(std::string_view(p, static_cast<std::size_t>(end - p)));
          p = end;
          if (keyword == "#REQUIRED") {
            attr->DefaultKind = DefaultRequired;
            state = AttributeName;
          } else if (keyword == "#IMPLIED") {
            attr->DefaultKind = DefaultImplied;
            state = AttributeName;
          } else if (keyword == "#FIXED") {
            // The state stays at Default, because the fixed value follows as a quoted literal and
            // is read on a later turn.
            attr->DefaultKind = DefaultFixed;
          }
        } else {
          ++p;
        }
        break;
    }
  }
  TDtdDeclaration declaration = Declaration(DeclAttList, pos, DeclarationEnd(p));
  // Null when the declaration ended before an element name was found.
  declaration.ElementDef = element;
  DtdDeclarationFound(declaration);
  return declaration.EndPos;
}

// Collects the parts in the order name, then value or external identifier, then an optional NDATA
// notation. Characters that do not fit the current state are passed over.
const char* TXmlParser::ReadEntityDecl(const char* pos) {
  enum { Name, Value, AfterId, Notation, Done } state = Name;
  bool parameter = false;
  auto entity = std::make_unique<TEntityDef>();
  const char* p = pos + 8;
  // A '>' inside a quoted literal does not end the walk, since the literals are skipped as a
  // whole.
  while (*p && *p != '>') {
    char c = *p;
    if (IsWhite(c)) {
      ++p;
    } else if (c == '%') {
      // A percent sign outside the literals marks a parameter entity and decides below which list
      // receives it.
      parameter = true;
      ++p;
    } else if (state == Name && IsNameStart(c)) {
      const char* end = NameEnd(p, "\"'");
      entity->Name.assign(p, end);
      p = end;
      state = Value;
    } else if (state == Value && IsQuote(c)) {
      TQuoted value = ExtractQuoted(p);
      entity->Value.assign(value.Text);
      p = value.Last + 1;
      state = Done;
    } else if (state == Value && (StartsWith(p, "SYSTEM") || StartsWith(p, "PUBLIC"))) {
      TExternalID id(p);
      entity->SystemLiteral = id.SystemLiteral;
      entity->PublicLiteral = id.PublicLiteral;
      p = id.EndPos + 1;
      state = AfterId;
    } else if (state == AfterId && StartsWith(p, "NDATA")) {
      p += 5;
      state = Notation;
    } else if (state == Notation && IsNameStart(c)) {
      const char* end = NameEnd(p, "");
      entity->DataNotation.assign(p, end);
      p = end;
      state = Done;
    } else {
      ++p;
    }
  }
  TNvpList<TEntityDef>& list = parameter ? ParamEntities : GeneralEntities;
  // The replaced definition is kept: its text may be the one being read right now.
  if (const TEntityDef* earlier = list.FindNode(entity->Name)) ReplacedDefs.push_back(list.Detach(earlier));
  TEntityDef& stored = list.AddSorted(std::move(entity));
  // A parameter entity keeps its references, which are resolved when its text is used.
  if (!parameter) stored.Value = ExpandParamRefs(stored.Value);
  // Done last, so "&#37;x;" becomes "%x;" here and acts as a reference when a parameter entity
  // holding it is read. Named references such as "&lt;" are left as they are.
  stored.Value = ExpandCharRefs(stored.Value);
  TDtdDeclaration declaration = Declaration(DeclEntity, pos, DeclarationEnd(p));
  declaration.EntityDef = &stored;
  DtdDeclarationFound(declaration);
  return declaration.EndPos;
}

const char* TXmlParser::ReadNotationDecl(const char* pos) {
  auto notation = std::make_unique<TNotationDef>();
  const char* p = pos + 10;
  while (IsWhite(*p)) ++p;
  const char* name_end = NameEnd(p, "");
  notation->Name.assign(p, name_end);
  p = name_end;
  while (IsWhite(*p)) ++p;
  // A notation may end right after its name; both literals then stay empty.
  if (*p && *p != '>') {
    TExternalID id(p);
    notation->Value = id.SystemLiteral;
    notation->PublicLiteral = id.PublicLiteral;
    p = id.EndPos + 1;
  }
  TDtdDeclaration declaration = Declaration(DeclNotation, pos, DeclarationEnd(p));
  declaration.NotationDef = &NotationDefs.AddSorted(std::move(notation));
  DtdDeclarationFound(declaration);
  return declaration.EndPos;
}

std::string TXmlParser::ExpandParamRefs(std::string_view text) {
  std::string out;
  ExpandParamRefsInto(text, out, 0);
  return out;
}

// Copies `text` to `out`, replacing references recursively. An entity that refers to itself stops
// at MaxEntityDepth, where its reference is written out unchanged, as unknown ones are.
void TXmlParser::ExpandParamRefsInto(std::string_view text, std::string& out, std::size_t depth) {
  // Everything before this index has been handled. For "a%p;b" with p standing for "x", "a" is
  // copied, "x" appended, the index becomes 4 and the tail "b" follows.
  std::size_t done = 0;
  for (;;) {
    std::size_t percent = text.find('%', done);
    if (percent == std::string_view::npos || percent + 2 > text.size()) break;
    // Searching from the second character after '%' demands a name of at least one character, so
    // "%;" is not a reference.
    std::size_t semicolon = text.find(';', percent + 2);
    if (semicolon == std::string_view::npos) break;
    out.append(text.substr(done, percent - done));
    const TEntityDef* entity = ParamEntities.FindNode(text.substr(percent + 1, semicolon - percent - 1));
    if (entity && depth < MaxEntityDepth && ExpansionAllowed(entity->Value.size()))
      ExpandParamRefsInto(entity->Value, out, depth + 1);
    else
      out.append(text.substr(percent, semicolon + 1 - percent));
    done = semicolon + 1;
  }
  out.append(text.substr(done));
}

// Character references become the character written in the text's own encoding, so that the
// value later decodes like the document around it.
std::string TXmlParser::ExpandCharRefs(std::string_view text) {
  std::string out;
  std::size_t done = 0;
  bool utf8 = CurrentEncoding == "UTF-8";
  for (;;) {
    std::size_t amp = text.find("&#", done);
    if (amp == std::string_view::npos || amp + 3 > text.size()) break;
    std::size_t semicolon = text.find(';', amp + 3);
    if (semicolon == std::string_view::npos) break;
    bool hex = text[amp + 2] == 'x';
    // In "&#x41;" the digits start at 3 and give 0x41, 'A'; in "&#65;" they start at 2.
    std::size_t digits = amp + (hex ? 3 : 2);
    std::uint32_t code_point;
    // A number that cannot be parsed yields a blank.
    if (!ParseNumber(text.substr(digits, semicolon - digits), hex ? 16 : 10, code_point)) code_point = ' ';
    out.append(text.substr(done, amp - done));
    // The character passes through the code page even in UTF-8 text, so one the page lacks comes
    // out as CharacterFor's substitute.
    char character = CharacterFor(code_point);
    if (utf8) platform::AppendCp1252AsUtf8(out, static_cast<unsigned char>(character));
    else out += character;
    // The inserted character is not scanned again: "&#38;#60;" gives "&#60;", which stays for a
    // later expansion.
    done = semicolon + 1;
  }
  out.append(text.substr(done));
  return out;
}

}  // namespace xml
