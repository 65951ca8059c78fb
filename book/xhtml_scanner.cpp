#include "book/xhtml_scanner.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>

#include "book/book_names.h"
#include "book/contents_targets.h"
#include "book/html_entities.h"
#include "book/lvvars.h"
#include "book/path_parts.h"
#include "book/text_encoding.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "xml/html_references.h"

namespace book {

namespace {

constexpr size_t MaxTagText = 255;
constexpr size_t MaxTagRaw = 4096;
constexpr size_t MaxEntityName = 64;
constexpr int MaxEntityDepth = 8;
constexpr std::string_view LineEnd = "\r\n";
constexpr std::string_view TitleMark = "#$#";
constexpr std::string_view CommentStart = "!--", CommentEnd = "-->", InstructionEnd = "?>";

bool IsBlankOrLineEnd(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// Letters, digits and the few marks XML allows in a name, '#' of a character reference, and
// every byte of a letter outside ASCII.
bool IsEntityNameChar(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || c == '#' ||
         c == '_' || c == '-' || c == '.' || c == ':' || b >= 0x80;
}

// The code point of a character reference's name ("#233", "#xE9"), or nothing when it is not one.
std::optional<char32_t> CharacterReference(std::string_view name) {
  if (name.size() < 2 || name[0] != '#') return std::nullopt;
  const bool hex = name[1] == 'x' || name[1] == 'X';
  const std::string_view digits = name.substr(hex ? 2 : 1);
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  char32_t value = 0;
  for (char c : digits) {
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return std::nullopt;
    value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
  }
  return value;
}

// Whether `name` is the tag `tag`; the tag's length is known here, so the comparison is inline.
template <size_t N>
bool Is(std::string_view name, const char (&tag)[N]) {
  return name.size() == N - 1 && std::memcmp(name.data(), tag, N - 1) == 0;
}

// Characters the scanner treats one by one; all others are copied in runs.
struct TSpecialChars {
  bool Is[256] = {};
  constexpr TSpecialChars() {
    for (unsigned char c : {'&', '\n', '\r', '<', '>'}) Is[c] = true;
  }
};
constexpr TSpecialChars Special;

bool IsSpecial(char c) { return Special.Is[static_cast<unsigned char>(c)]; }

// Position of the first special character of `text` at or after `from`, or its size. Sixteen
// bytes are compared at a time, since plain runs of text are long.
size_t NextSpecial(std::string_view text, size_t from) {
  const size_t size = text.size();
  if constexpr (std::endian::native == std::endian::little) {
    using Bytes = unsigned char __attribute__((vector_size(16)));
    for (; from + sizeof(Bytes) <= size; from += sizeof(Bytes)) {
      Bytes bytes;
      std::memcpy(&bytes, text.data() + from, sizeof bytes);
      const auto found =
          (bytes == '&') | (bytes == '<') | (bytes == '>') | (bytes == '\r') | (bytes == '\n');
      std::uint64_t halves[2];
      std::memcpy(halves, &found, sizeof halves);
      if (halves[0]) return from + static_cast<size_t>(std::countr_zero(halves[0])) / 8;
      if (halves[1]) return from + 8 + static_cast<size_t>(std::countr_zero(halves[1])) / 8;
    }
  }
  while (from < size && !IsSpecial(text[from])) ++from;
  return from;
}

// The value after the first `key` (for example SRC=") up to the next double quote; empty when
// the key is missing or no double quote follows. The key is looked for in the upper-cased
// attributes, the value taken from `written`, the same attributes in their own letter case.
std::string QuotedValueAfter(std::string_view attributes, std::string_view key, std::string_view written) {
  size_t start = attributes.find(key);
  if (start == std::string::npos) return {};
  start += key.size();
  size_t end = written.find('"', start);
  if (end == std::string::npos) return {};
  return std::string(written.substr(start, end - start));
}

std::string QuotedValueAfter(std::string_view attributes, std::string_view key) {
  return QuotedValueAfter(attributes, key, attributes);
}

// Blocks: a browser starts a new line where one starts or ends. (P, LI, BR, the headings and
// TR have marks or line ends of their own too.)
bool IsBlockTag(std::string_view name) {
  static constexpr std::string_view blocks[] = {
      "P",       "DIV",     "SECTION", "ARTICLE",  "ASIDE",      "HEADER",     "FOOTER",  "NAV",    "MAIN",
      "LI",      "TR",      "DT",      "DD",       "DL",         "UL",         "OL",      "MENU",   "FIGCAPTION",
      "FIGURE",  "BLOCKQUOTE", "H1",   "H2",       "H3",         "H4",         "H5",      "H6",     "HGROUP",
      "TEXT",    "CAPTION", "ADDRESS", "TABLE",    "PRE",        "TBODY",      "THEAD",   "TFOOT",  "BODY",
      "DESC",    "FIELDSET", "LEGEND", "DETAILS",  "SUMMARY",    "CENTER",     "HR"};
  if (name.starts_with('/')) name.remove_prefix(1);
  return std::find(std::begin(blocks), std::end(blocks), name) != std::end(blocks);
}

// A tag's name without its '/' and namespace prefix (M:MFRAC is MFRAC).
std::string_view LocalName(std::string_view name) {
  if (name.starts_with('/')) name.remove_prefix(1);
  const size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool IsLineBreakingTag(std::string_view name) {
  return Is(name, "H1") || Is(name, "H2") || Is(name, "H3") || Is(name, "H4") ||
         Is(name, "H6") || Is(name, "/H1") || Is(name, "/H2") || Is(name, "/H3") ||
         Is(name, "/H4") || Is(name, "H5") || Is(name, "TABLE") || Is(name, "/TABLE") ||
         Is(name, "TR");
}

}  // namespace

TXhtmlScanner::TXhtmlScanner(TBookRun& run, TDocumentRole role, std::string& output, TTextEncoding input)
    : Run(run), Role(role), Input(input), Output(output) {
  Output.clear();
}

void TXhtmlScanner::Feed(std::string_view text) {
  const size_t size = text.size();
  size_t i = 0;
  while (i < size) {
    if (InEntity) {
      i = ContinueEntity(text, i);
      continue;
    }
    if (!HiddenMarkupEnd.empty()) {
      i = ContinueHiddenMarkup(text, i);
      continue;
    }
    const char c = text[i];
    if (c == '\n' && LastWasCr) {  // the CR already acted for the pair
      LastWasCr = false;
      ++i;
      continue;
    }
    LastWasCr = false;
    if (SkipBlanks) {
      if (c == ' ') {
        ++i;
        continue;
      }
      SkipBlanks = false;
    }
    if (!IsSpecial(c)) {
      const size_t end = NextSpecial(text, i + 1);
      AppendPlain(text.substr(i, end - i));
      i = end;
      continue;
    }
    ++i;
    switch (c) {
      case '&':
        if (InTag) {
          AppendPlain("&");  // kept in the tag's text for an entity declaration's value
        } else {
          StartEntity();
        }
        break;
      case '\r':
        LastWasCr = true;
        ActOnLineEnd();
        break;
      case '\n':
        ActOnLineEnd();
        break;
      case '<':
        if (InTag && TagQuote) {
          AppendToTag("<");
          break;
        }
        // "<!DOCTYPE name [" ends at the "]>" after the declarations of its internal subset
        if (InTag && TagText.starts_with("!DOCTYPE") && TagText.find('[') != std::string::npos)
          InInternalSubset = true;
        InTag = true;
        TagText.clear();
        TagRaw.clear();
        TagLastChar = 0;
        break;
      case '>':
        if (InTag && TagQuote) {
          AppendToTag(">");
          break;
        }
        if (!InTag && InInternalSubset) {
          InInternalSubset = false;
          break;
        }
        InTag = false;
        ActOnTag();
        break;
    }
  }
}

void TXhtmlScanner::Finish() {
  if (InEntity) EndEntity(false);
  if (Math) EndMath();  // a formula the document leaves open still shows
  if (Role == TDocumentRole::NavigationOnly) {
    const size_t end = std::min(InTocNav ? Output.size() : TocNavEnd, Output.size());
    const size_t start = std::min(TocNavStart.value_or(end), end);
    Output.erase(end);
    Output.erase(0, start);
  }
}

void TXhtmlScanner::AppendPlain(std::string_view text) {
  const std::string_view text_in = text;
  if (InTag) {
    AppendToTag(text);
  } else if (Math) {
    std::string text;
    AppendSourceText(text_in, text);
    Math->AddText(text);
  } else if (!Hidden()) {
    if (PendingSeparator) {  // decided at the first character that is not blank
      const size_t first = text.find_first_not_of(" \t");
      if (first == std::string_view::npos) {
        AppendSourceText(text);
        return;
      }
      AppendSourceText(text.substr(0, first));
      text.remove_prefix(first);
      SeparateFromPreviousText();
    }
    AppendSourceText(text);
  }
}

void TXhtmlScanner::AppendToTag(std::string_view text) {
  const size_t kept = TagText.size();
  TagText.append(text.substr(0, MaxTagText - std::min(kept, MaxTagText)));
  char* const tag = TagText.data();
  for (size_t i = kept, size = TagText.size(); i < size; ++i) tag[i] = platform::AsciiUpper(tag[i]);
  TagRaw.append(text.substr(0, MaxTagRaw - std::min(TagRaw.size(), MaxTagRaw)));
  if (kept < CommentStart.size() && TagText.starts_with(CommentStart)) {
    StartHiddenMarkup(CommentEnd, text.substr(CommentStart.size() - kept));
    return;
  }
  if (kept == 0 && TagText.starts_with('?')) {
    StartHiddenMarkup(InstructionEnd, text.substr(1));
    return;
  }
  // A quote after '=' opens an attribute value, in which '<' and '>' are the value's letters.
  for (char c : text) {
    if (TagQuote) {
      if (c == TagQuote) TagQuote = 0;
    } else if ((c == '"' || c == '\'') && TagLastChar == '=') {
      TagQuote = c;
    }
    if (c != ' ' && c != '\t') TagLastChar = c;
  }
}

// A comment or processing instruction shows nothing: everything up to its end is passed over.
void TXhtmlScanner::StartHiddenMarkup(std::string_view end, std::string_view read_so_far) {
  InTag = false;
  HiddenMarkupEnd = end;
  HiddenMarkupTail.assign(read_so_far.substr(read_so_far.size() - std::min<size_t>(read_so_far.size(), 2)));
}

size_t TXhtmlScanner::ContinueHiddenMarkup(std::string_view text, size_t i) {
  const std::string_view before_close = HiddenMarkupEnd.substr(0, HiddenMarkupEnd.size() - 1);
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '>' && std::string_view(HiddenMarkupTail).ends_with(before_close)) {
      HiddenMarkupEnd = {};
      return i + 1;
    }
    HiddenMarkupTail += c;
    if (HiddenMarkupTail.size() > 2) HiddenMarkupTail.erase(0, 1);
  }
  return i;
}

void TXhtmlScanner::AppendSourceText(std::string_view text) { AppendSourceText(text, Output); }

void TXhtmlScanner::AppendSourceText(std::string_view text, std::string& out) const {
  if (Input == TTextEncoding::Utf8)
    AppendUtf8Text(Run.Encoding, text, out);
  else
    AppendCp1252Text(Run.Encoding, text, out);
}

// Where a cell or image mark came before, text that would run on into the previous word gets a
// blank first. Where a block started or ended, the text starts a line of its own, unless a mark
// has started one since or the line holds no text yet; the blanks the source had between the
// blocks go.
void TXhtmlScanner::SeparateFromPreviousText() {
  if (PendingSeparator == ' ') {
    if (!Output.empty() && !IsBlankOrLineEnd(Output.back())) Output += ' ';
  } else {
    const size_t from = std::min(PendingFrom, Output.size());
    if (Output.find_first_of("\r\n", from) == std::string::npos) {
      Output.resize(from);
      const size_t last = Output.find_last_not_of(" \t");
      if (last != std::string::npos && Output[last] != '\n' && Output[last] != '\r') Output += LineEnd;
    }
  }
  PendingSeparator = 0;
}

// A line end (CR LF, LF or CR) outside a tag becomes a blank, or a line end inside PRE, and the
// blanks that follow it are skipped; inside a tag it vanishes.
void TXhtmlScanner::ActOnLineEnd() {
  if (InTag) {
    AppendToTag(" ");  // it parts the tag's name and attributes as a blank does
    return;
  }
  if (Math) {
    Math->AddText(" ");
    SkipBlanks = true;
    return;
  }
  if (!Hidden()) Output += InPre ? LineEnd : " ";
  SkipBlanks = true;
}

// A reference runs from the '&' to its ';'. A character that cannot be part of a name ends it
// without one, and it is kept as written, as is a name that is unknown.
void TXhtmlScanner::StartEntity() {
  InEntity = true;
  EntityName.clear();
}

size_t TXhtmlScanner::ContinueEntity(std::string_view text, size_t i) {
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ';') {
      EndEntity(true);
      return i + 1;
    }
    if (!IsEntityNameChar(c) || EntityName.size() >= MaxEntityName) {
      EndEntity(false);
      return i;
    }
    EntityName += c;
  }
  return i;
}

void TXhtmlScanner::EndEntity(bool closed) {
  InEntity = false;
  if (Math) {  // the reference's text joins the formula's
    const size_t before = Output.size();
    AppendEntityText(closed);
    Math->AddText(std::string_view(Output).substr(before));
    Output.resize(before);
    return;
  }
  if (PendingSeparator) SeparateFromPreviousText();
  AppendEntityText(closed);
}

void TXhtmlScanner::AppendEntityText(bool closed) {
  if (closed && AppendReference(EntityName, 0)) return;
  Output += '&';
  AppendSourceText(EntityName);
  if (closed) Output += ';';
}

// Appends the text of the reference `name` (without '&' and ';'); false when it is unknown. The
// document's own entities come first, then the scanner's short table (its first letter keeps its
// case, the rest is compared upper-cased), then the HTML names in their exact spelling.
bool TXhtmlScanner::AppendReference(std::string_view name, int depth) {
  if (name.empty()) return false;
  if (name[0] == '#') {
    const std::optional<char32_t> code_point = CharacterReference(name);
    if (!code_point) return false;
    if (*code_point >= 0x80 && *code_point <= 0x9F) {  // the Windows-1252 character of that byte
      const char byte = static_cast<char>(*code_point);
      AppendCp1252Text(Run.Encoding, std::string_view(&byte, 1), Output);
    } else if (*code_point == 0 || *code_point > 0x10FFFF || (*code_point >= 0xD800 && *code_point <= 0xDFFF)) {
      Output += '?';
    } else {
      AppendCodePoint(Run.Encoding, *code_point, Output);
    }
    return true;
  }
  for (const auto& [declared_name, value] : Declared) {
    if (declared_name == name) {
      if (depth < MaxEntityDepth) AppendEntityValue(value, depth + 1);
      return true;
    }
  }
  std::string key(name);
  for (size_t i = 1; i < key.size(); ++i) key[i] = platform::AsciiUpper(key[i]);
  if (const THtmlEntity* entity = FindEntity(key)) {
    AppendCp1252Text(Run.Encoding, entity->Replacement, Output);
    return true;
  }
  key.assign(name);
  key += ';';
  if (const std::string_view* utf8 = xml::FindHtmlReference(key)) {
    AppendUtf8Text(Run.Encoding, *utf8, Output);
    return true;
  }
  return false;
}

// An entity's value as text, its own references resolved.
void TXhtmlScanner::AppendEntityValue(std::string_view value, int depth) {
  size_t i = 0;
  while (i < value.size()) {
    const size_t amp = value.find('&', i);
    AppendSourceText(value.substr(i, amp == std::string_view::npos ? std::string_view::npos : amp - i));
    if (amp == std::string_view::npos) return;
    const size_t semicolon = value.find(';', amp + 1);
    if (semicolon == std::string_view::npos ||
        !AppendReference(value.substr(amp + 1, semicolon - amp - 1), depth)) {
      Output += '&';
      i = amp + 1;
    } else {
      i = semicolon + 1;
    }
  }
}

// Records a general entity of the internal subset: <!ENTITY name "value"> (or 'value').
// Parameter entities and external ones have no text here.
void TXhtmlScanner::Declare() {
  std::string_view rest = std::string_view(TagRaw).substr(std::string_view("!ENTITY").size());
  auto skip_blanks = [&rest] {
    while (!rest.empty() && IsBlankOrLineEnd(rest.front())) rest.remove_prefix(1);
  };
  skip_blanks();
  size_t name_end = 0;
  while (name_end < rest.size() && !IsBlankOrLineEnd(rest[name_end])) ++name_end;
  const std::string_view name = rest.substr(0, name_end);
  if (name.empty() || name == "%") return;
  rest.remove_prefix(name_end);
  skip_blanks();
  if (rest.empty() || (rest.front() != '"' && rest.front() != '\'')) return;
  const size_t close = rest.find(rest.front(), 1);
  if (close == std::string_view::npos) return;
  for (const auto& declared : Declared)
    if (declared.first == name) return;  // the first declaration counts
  Declared.emplace_back(std::string(name), std::string(rest.substr(1, close - 1)));
}

void TXhtmlScanner::ActOnTag() {
  size_t blank = TagText.find(' ');
  if (blank == std::string::npos) {
    Attributes.clear();
  } else {
    Attributes.assign(TagText, blank + 1);
    TagText.resize(blank);
  }
  std::string_view name = TagText;
  const bool self_closing = (!name.empty() && name.back() == '/') || (!Attributes.empty() && Attributes.back() == '/');
  if (name.size() > 1 && name.back() == '/') name.remove_suffix(1);  // <br/>
  if (Math || LocalName(name) == "MATH") {
    ActOnMathTag(name, self_closing);
    return;
  }

  if (name.starts_with("!")) {
    if (Is(name, "!ENTITY")) {
      Declare();
    } else if (Is(name, "!DOCTYPE")) {
      InInternalSubset = Attributes.find('[') != std::string::npos && Attributes.find(']') == std::string::npos;
    }
  }
  if (Is(name, "NAV") || Is(name, "/NAV")) ActOnNav(name);
  if (IsBlockTag(name)) {
    if (PendingSeparator != '\n') PendingFrom = Output.size();
    PendingSeparator = '\n';
  } else if (Is(name, "/TD") || Is(name, "/TH")) {
    PendingSeparator = ' ';
  } else if ((Is(name, "TD") || Is(name, "TH")) && !PendingSeparator) {
    PendingSeparator = ' ';  // a cell's text does not run on from the text before it
  }

  if (Is(name, "HR")) {
    Output += "\r\n- - - - -";
  } else if (Is(name, "PRE") || Is(name, "/PRE")) {
    InPre = Is(name, "PRE");
  } else if (Is(name, "STYLE") || Is(name, "/STYLE")) {
    InStyle = Is(name, "STYLE");
  } else if (Is(name, "LI")) {
    Output += "\r\n. ";
  } else if (Is(name, "BR")) {
    Output += "\r\n\r\n";
  } else if (Is(name, "TITLE")) {
    Output += TitleMark;
  } else if (Is(name, "/TITLE")) {
    CutAtTitleMark();
  } else if (Is(name, "I")) {
    Output += "\r\n  <II> ";
  } else if (Is(name, "B")) {
    Output += "\r\n  <IN> ";
  } else if (Is(name, "/I")) {
    Output += "\r\n <FI>  ";
  } else if (Is(name, "/B")) {
    Output += "\r\n <FN>  ";
  } else if (Is(name, "P") || Is(name, "A")) {
    if (Attributes.find('#') == std::string::npos) Output += LineEnd;
  } else if (IsLineBreakingTag(name)) {
    Output += LineEnd;
  } else if (Is(name, "IMG") && Attributes.find("SRC") != std::string::npos) {
    AppendImage();
  }
  if (Is(name, "A")) OpenLink();
  else if (Is(name, "/A")) CloseLink();
  if (!PageEndTag.empty() && name == PageEndTag) EndPageText();
  if (!name.empty() && name[0] != '/' && name[0] != '!') {
    const bool page_break = IsPageBreak();
    MarkTargets(page_break);
    if (page_break) StartPageBreak(name);
  }
}

// The value of the tag's attribute `upper_name` (matched without regard to ASCII case), as
// written; nothing when the tag has no such attribute with a quoted value.
std::optional<std::string> TXhtmlScanner::TagAttribute(std::string_view upper_name) const {
  const std::string_view raw = TagRaw;
  for (size_t at = 1; at + upper_name.size() < raw.size(); ++at) {
    if (!IsBlankOrLineEnd(raw[at - 1])) continue;
    bool same = true;
    for (size_t i = 0; same && i < upper_name.size(); ++i) same = platform::AsciiUpper(raw[at + i]) == upper_name[i];
    if (!same) continue;
    size_t i = at + upper_name.size();
    while (i < raw.size() && raw[i] == ' ') ++i;
    if (i >= raw.size() || raw[i] != '=') continue;
    for (++i; i < raw.size() && raw[i] == ' ';) ++i;
    if (i >= raw.size() || (raw[i] != '"' && raw[i] != '\'')) continue;
    const size_t close = raw.find(raw[i], i + 1);
    if (close == std::string_view::npos) return std::nullopt;
    return std::string(raw.substr(i + 1, close - i - 1));
  }
  return std::nullopt;
}

// A link of the contents (or of the page list) records its href and text, and shows the number
// of its entry after its text.
void TXhtmlScanner::OpenLink() {
  if (LinkOpen) CloseLink();
  const bool contents = InContents(), pages = InPageList();
  if (!contents && !pages) return;
  std::optional<std::string> href = TagAttribute("HREF");
  if (!href) return;
  LinkOpen = true;
  LinkInContents = contents;
  LinkHref = std::move(*href);
  LinkTextFrom = Output.size();
}

void TXhtmlScanner::CloseLink() {
  if (!LinkOpen) return;
  LinkOpen = false;
  std::string text = Output.substr(std::min(LinkTextFrom, Output.size()));
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  std::vector<TContentsLink>* const list = LinkInContents ? Run.Targets.Links : Run.Targets.PageLinks;
  if (list) list->push_back({LinkHref, Trim(text)});
  if (!LinkInContents) return;
  const size_t index = ContentsLinks++;
  if (index < Run.Targets.LinkNumbers.size() && Run.Targets.LinkNumbers[index] > 0)
    Output += " (Local " + std::to_string(Run.Targets.LinkNumbers[index]) + ")";
}

// An element whose id is a target gets the mark of every contents entry that leads to it, and
// its page number when the page list names it (a page break has its own line).
void TXhtmlScanner::MarkTargets(bool page_break) {
  TDocumentTargets& targets = Run.Targets;
  if (targets.ById.empty() && targets.PagesById.empty()) return;
  const std::optional<std::string> id = TagAttribute("ID");
  if (!id) return;
  if (const auto entries = targets.ById.find(*id); entries != targets.ById.end()) {
    for (const int number : entries->second) {
      Output += LocalMark(number);
      targets.Marked.push_back(number);
    }
  }
  if (const auto page = targets.PagesById.find(*id); page != targets.PagesById.end() && !page_break) {
    std::string label;
    AppendSourceText(page->second, label);
    AppendPageLine(label);
  }
}

bool TXhtmlScanner::IsPageBreak() const {
  if (Attributes.find("PAGEBREAK") == std::string::npos) return false;
  const std::optional<std::string> type = TagAttribute("EPUB:TYPE");
  if (type && HoldsWord(*type, "pagebreak")) return true;
  const std::optional<std::string> role = TagAttribute("ROLE");
  return role && HoldsWord(*role, "doc-pagebreak");
}

// A page break's number is its title or label; without either it is the element's text, which
// the page's line then takes the place of.
void TXhtmlScanner::StartPageBreak(std::string_view name) {
  std::optional<std::string> label = TagAttribute("TITLE");
  if (!label || Trim(*label).empty()) label = TagAttribute("ARIA-LABEL");
  if (label && !Trim(*label).empty()) {
    std::string text;
    AppendSourceText(Trim(*label), text);
    AppendPageLine(text);
  } else if (TagText.back() != '/' && Attributes.back() != '/') {
    PageEndTag = "/" + std::string(name);
    PageTextFrom = Output.size();
  }
}

void TXhtmlScanner::EndPageText() {
  PageEndTag.clear();
  std::string label = Output.substr(std::min(PageTextFrom, Output.size()));
  Output.resize(std::min(PageTextFrom, Output.size()));
  std::replace_if(label.begin(), label.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  label = Trim(label);
  if (!label.empty()) AppendPageLine(label);
}

void TXhtmlScanner::AppendPageLine(std::string_view label) {
  Output += LineEnd;
  AppendCp1252Text(Run.Encoding, "~ P\xE1gina ", Output);
  Output += label;
  Output += LineEnd;
}

// Cuts the output before its first "#$#" (all of it when there is none). The output before
// TitleMarkFreeUpTo is known to hold no mark, so each search starts there.
void TXhtmlScanner::CutAtTitleMark() {
  size_t mark = Output.find(TitleMark, TitleMarkFreeUpTo);
  Output.resize(mark == std::string::npos ? 0 : mark);
  TitleMarkFreeUpTo = Output.size() < TitleMark.size() ? 0 : Output.size() - (TitleMark.size() - 1);
}

bool TXhtmlScanner::InContents() const {
  return Role == TDocumentRole::TableOfContents || (Role != TDocumentRole::Plain && InTocNav);
}

bool TXhtmlScanner::InPageList() const { return Role != TDocumentRole::Plain && InPageListNav; }

// The navigation document's toc nav: <nav epub:type="toc"> (the type may list other words too)
// up to its </nav>.
void TXhtmlScanner::ActOnNav(std::string_view name) {
  if (Role != TDocumentRole::Navigation && Role != TDocumentRole::NavigationOnly) return;
  if (Is(name, "/NAV")) {
    if (InTocNav) TocNavEnd = Output.size();
    InTocNav = InPageListNav = false;
    return;
  }
  constexpr std::string_view TypeKey = "EPUB:TYPE=";
  const size_t key = Attributes.find(TypeKey);
  if (key == std::string::npos) return;
  const size_t open = key + TypeKey.size();
  if (open >= Attributes.size() || (Attributes[open] != '"' && Attributes[open] != '\'')) return;
  const size_t close = Attributes.find(Attributes[open], open + 1);
  if (close == std::string::npos) return;
  const std::string_view types = std::string_view(Attributes).substr(open + 1, close - open - 1);
  if (HoldsWord(types, "TOC") && !TocNavStart) {  // the first toc nav counts
    InTocNav = true;
    TocNavStart = Output.size();
  }
  InPageListNav = HoldsWord(types, "PAGE-LIST");
}

// A formula is gathered whole and written as one piece of the line: its alt text when the book
// gives one, else its annotation or linear form.
void TXhtmlScanner::ActOnMathTag(std::string_view name, bool self_closing) {
  const bool end = name.starts_with('/');
  const std::string_view local = LocalName(name);
  if (!Math) {
    if (end || self_closing) return;
    Math.emplace();
    MathAltText.clear();
    if (const std::optional<std::string> alt = TagAttribute("ALTTEXT")) AppendSourceText(Trim(*alt), MathAltText);
    return;
  }
  if (end && local == "MATH") {
    EndMath();
    return;
  }
  if (end) {
    Math->Close(local);
    return;
  }
  Math->Open(local);
  if (local == "ANNOTATION") {
    if (const std::optional<std::string> encoding = TagAttribute("ENCODING")) Math->SetEncoding(*encoding);
  }
  if (self_closing) Math->Close(local);
}

void TXhtmlScanner::EndMath() {
  const std::string text = MathAltText.empty() ? Math->Linear() : MathAltText;
  Math.reset();
  if (text.empty()) return;
  if (PendingSeparator) SeparateFromPreviousText();
  if (!Output.empty() && !IsBlankOrLineEnd(Output.back())) Output += ' ';
  Output += text;
  PendingSeparator = ' ';
}

void TXhtmlScanner::AppendImage() {
  if (!Run.ExtractImages) {
    Output += "\r\n ~ Imagem ";
    AppendSourceText(QuotedValueAfter(Attributes, "ALT=\""));
    PendingSeparator = ' ';
    return;
  }
  // The copy is named by the image's file name as written, percent-decoded (see CopyImages).
  const std::string source = ToForwardSlashes(QuotedValueAfter(Attributes, "SRC=\"", std::string_view(TagRaw).substr(std::min(TagRaw.size(), TagText.size() + 1))));
  std::string name(platform::FileNamePart(source));
  if (Input == TTextEncoding::Windows1252) name = platform::Cp1252ToUtf8(name);
  std::string path;
  AppendUtf8Text(Run.Encoding, ImageFolder(Run) + "/" + platform::PercentDecode(name), path);
  TImagem image{"~ Imagem " + std::to_string(Run.ImageCount) + " ", std::move(path)};
  Output += LineEnd;
  Output += image.Label;
  Output += LineEnd;
  Run.Images.push_back(std::move(image));
  ++Run.ImageCount;
}

std::string ConvertXhtml(TBookRun& run, std::string_view text, TDocumentRole role) {
  std::string output;
  output.reserve(text.size());
  TXhtmlScanner scanner(run, role, output, run.Encoding);
  scanner.Feed(text);
  scanner.Finish();
  return output;
}

}  // namespace book
