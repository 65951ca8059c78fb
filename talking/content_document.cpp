// The edits that make a book's XHTML an EPUB 3 content document.
#include "talking/content_document.h"

#include <algorithm>
#include <cstdio>

#include "platform/cp1252.h"
#include "platform/strings.h"
#include "xml/html_references.h"
#include "xml/xml_text.h"

namespace talking {
namespace {

// Collects the edits that turn an outlined XHTML document into an EPUB 3 content document, without
// changing the text itself. AddContentDocumentEdits runs a TConformer over the outline, whose
// passes append edits to the caller's list. All offsets refer to the text as it was outlined, so a
// pass never sees what another has done. Presentation carried by old elements and attributes
// becomes style text, and entity references are written out by a pair of mutually recursive
// methods bounded in depth and size.
constexpr std::size_t kNone = TOutlineElement::kNone;
constexpr std::string_view kOpsNamespace = "http://www.idpf.org/2007/ops";
constexpr std::string_view kXhtmlNamespace = "http://www.w3.org/1999/xhtml";

// Whether a list of words parted by blanks (a class, an epub:type) holds `word`.
bool HasWord(std::string_view words, std::string_view word) {
  // A hit inside a longer word does not count, so the search goes on one character later:
  // "footnote" is not found in "footnotes", but is in "footnotes footnote".
  for (std::size_t at = words.find(word); at != std::string_view::npos; at = words.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    if ((at == 0 || xml::IsWhite(words[at - 1])) && (end == words.size() || xml::IsWhite(words[end]))) return true;
  }
  return false;
}

// The epub:type a reading system needs to skip an element that only its role or class marks.
std::string_view WantedEpubType(const TOutlineElement& element) {
  static constexpr std::pair<std::string_view, std::string_view> kRoles[] = {
      {"doc-pagebreak", "pagebreak"}, {"doc-footnote", "footnote"}, {"doc-endnote", "endnote"},
      {"doc-noteref", "noteref"},     {"doc-endnotes", "endnotes"}};
  // Roles are tried before classes, so an element with both gets the type of its role. Matching
  // whole words keeps "doc-endnotes" from being taken for "doc-endnote".
  for (const auto& [role, type] : kRoles)
    if (HasWord(element.Role, role)) return type;
  // A class names a note only on an element that can hold one, not on a mark pointing at it.
  static constexpr std::string_view kNoteHolders[] = {"aside", "div", "p", "section", "li", "dd", "blockquote"};
  const bool holder = IsOneOf(element.Name, kNoteHolders);
  if (HasWord(element.Class, "pagebreak")) return "pagebreak";
  if (element.Name == "a" && HasWord(element.Class, "noteref")) return "noteref";
  if (holder && HasWord(element.Class, "footnote")) return "footnote";
  if (holder && HasWord(element.Class, "endnote")) return "endnote";
  // An aside that already has any epub:type keeps it alone; "sidebar" is only the fallback for one
  // that says nothing about itself.
  if (element.Name == "aside" && element.EpubType.empty()) return "sidebar";
  return {};
}

// Escapes both kinds of quote because the result is put into attributes that this code writes in
// double quotes, but also into existing style attributes, which may be written in single quotes.
std::string AttributeText(std::string_view value) {
  std::string text;
  for (char c : value) {
    if (c == '&') text += "&amp;";
    else if (c == '"') text += "&quot;";
    else if (c == '<') text += "&lt;";
    else if (c == '\'') text += "&apos;";
    else text += c;
  }
  return text;
}

// Elements HTML no longer has: the one that stands for each, and the style it needs.
struct TOldElement {
  std::string_view Name, Current, Style;
};
// Each style that is not empty ends in "; ", as MoveOldPresentation appends further declarations
// straight after it and then cuts the last two characters.
constexpr TOldElement kOldElements[] = {
    {"tt", "span", "font-family: monospace; "}, {"big", "span", "font-size: larger; "},
    {"font", "span", ""},                      {"center", "div", "text-align: center; "},
    {"strike", "s", ""},                        {"acronym", "abbr", ""}};

std::string_view CurrentName(const TOutlineElement& element) {
  for (const TOldElement& old : kOldElements)
    if (old.Name == element.Name) return old.Current;
  return element.Name;
}

std::string_view ObsoleteElementStyle(std::string_view name) {
  for (const TOldElement& old : kOldElements)
    if (old.Name == name) return old.Style;
  return {};
}

// Attributes HTML no longer has, on the elements named (blank-separated; any when none).
struct TOldAttribute {
  std::string_view Name, Elements;
};
// A row without a declaration in Declaration (cellpadding, size, noshade) still matters:
// MoveOldPresentation removes the attribute whether or not a style replaces it.
constexpr TOldAttribute kOldAttributes[] = {
    {"align", ""},           {"valign", ""},      {"bgcolor", ""},   {"clear", "br"},
    {"width", "table td th col hr"}, {"height", "td th tr"}, {"cellpadding", "table"},
    {"cellspacing", "table"}, {"nowrap", "td th"}, {"color", "font"}, {"face", "font"},
    {"size", "font hr"},     {"noshade", "hr"}};

// The style declaration that keeps an old attribute's presentation; empty when none does.
std::string Declaration(std::string_view element, std::string_view attribute, const std::string& value) {
  // Old lengths may be bare numbers, which CSS needs a unit for: width "200" becomes "width:
  // 200px", while "50%" is passed on as written.
  const bool number = !value.empty() && std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
  const std::string length = number ? value + "px" : value;
  // An empty value declares nothing, except for nowrap, whose mere presence is what counts.
  if (value.empty() && attribute != "nowrap") return {};
  // On an image or a table, align places the box itself rather than the text in it, so it becomes
  // a float, automatic margins or a vertical alignment. For an image "absmiddle" gives
  // "vertical-align: middle"; for a table anything but left, right and center gives nothing.
  if (attribute == "align" && (element == "img" || element == "table")) {
    if (value == "left" || value == "right") return "float: " + value;
    if (element == "table") return value == "center" ? "margin-left: auto; margin-right: auto" : "";
    return "vertical-align: " + (value == "absmiddle" ? std::string("middle") : value);
  }
  if (attribute == "align") return "text-align: " + value;
  if (attribute == "valign") return "vertical-align: " + value;
  if (attribute == "bgcolor") return "background-color: " + value;
  if (attribute == "clear") return "clear: " + (value == "all" ? std::string("both") : value);
  if (attribute == "width" || attribute == "height") return std::string(attribute) + ": " + length;
  if (attribute == "cellspacing") return "border-spacing: " + length;
  if (attribute == "nowrap") return "white-space: nowrap";
  if (attribute == "color") return "color: " + value;
  if (attribute == "face") return "font-family: " + value;
  return {};
}

// Lives for one call: it keeps references to the outline and the edit list and a view of the
// outline's text, so all of them must outlive it.
class TConformer {
 public:
  TConformer(const TXhtmlOutline& outline, std::string_view stylesheet, std::vector<TEdit>& edits)
      : outline_(outline), text_(outline.Text), stylesheet_(stylesheet), edits_(edits) {}

  void Add() {
    AddEpubTypes();
    RenameElements();
    MoveOldPresentation();
    CloseParagraphsAtBlocks();
    DropUnknownPragmas();
    AddStylesheet();
    MakeUtf8Declared();
    ReplaceDoctype();
    WriteOutReferences();
  }

 private:
  // The types, and the namespaces the root must declare.
  void AddEpubTypes() {
    // Remembers whether a type was written, since the first epub: attribute in a document makes
    // the namespace declaration on the root necessary.
    bool added = false;
    for (const TOutlineElement& element : outline_.Elements) {
      std::string_view type = WantedEpubType(element);
      if (type.empty() || HasWord(element.EpubType, type)) continue;
      TRange written;
      // An existing list gains a word at its end, with a blank only if it held something:
      // epub:type="chapter" on a doc-pagebreak element becomes "chapter pagebreak". A second
      // epub:type attribute would make the XML ill-formed.
      if (WrittenAttribute(text_, element, "epub:type", written))
        edits_.push_back({written.End, 0, std::string(written.End > written.Begin ? " " : "") + std::string(type), kInPlace});
      else
        edits_.push_back({AfterTagName(text_, element), 0, " epub:type=\"" + std::string(type) + "\"", kInPlace});
      added = true;
    }
    if (outline_.Elements.empty()) return;
    // The first element of the outline is taken as the root, where a namespace declaration covers
    // the whole document.
    const TOutlineElement& root = outline_.Elements.front();
    TRange written;
    if ((added || outline_.UsesEpubPrefix) && !WrittenAttribute(text_, root, "xmlns:epub", written))
      edits_.push_back({AfterTagName(text_, root), 0, " xmlns:epub=\"" + std::string(kOpsNamespace) + "\"", kInPlace});
    if (!WrittenAttribute(text_, root, "xmlns", written))
      edits_.push_back({AfterTagName(text_, root), 0, " xmlns=\"" + std::string(kXhtmlNamespace) + "\"", kInPlace});
  }

  // XHTML's element names are lower case (SVG's and MathML's keep theirs), and those HTML no
  // longer has give way to those that look the same.
  void RenameElements() {
    for (const TOutlineElement& element : outline_.Elements) {
      // Skips the "<", so that the range covers the name alone and the attributes after it stay
      // untouched.
      const std::size_t begin = element.OpenBegin + 1, size = AfterTagName(text_, element) - begin;
      const std::string_view written = text_.substr(begin, size);
      const std::string name{CurrentName(element)};
      if (element.Foreign || written == name) continue;
      edits_.push_back({begin, size, name, kInPlace});
      // The end tag's name starts two characters in, after "</", and has the same length, as XML
      // requires both tags to carry the same name. An element without an end tag has an empty
      // close range.
      if (element.CloseEnd > element.CloseBegin) edits_.push_back({element.CloseBegin + 2, size, name, kInPlace});
    }
  }

  // The presentation old elements and attributes gave, kept in a style attribute; and lang and
  // xml:lang made to agree.
  void MoveOldPresentation() {
    for (const TOutlineElement& element : outline_.Elements) {
      if (element.Foreign) continue;
      // Starts from what the element itself stood for, then gathers its attributes: <font
      // color="red" face="arial"> ends up with "color: red; font-family: arial".
      std::string style{ObsoleteElementStyle(element.Name)};
      for (const TOldAttribute& old : kOldAttributes) {
        // The value's range feeds the declaration, while the whole attribute's range, name
        // included, is what gets removed.
        TRange value, whole;
        if ((!old.Elements.empty() && !HasWord(old.Elements, element.Name)) ||
            !WrittenAttribute(text_, element, old.Name, value, &whole))
          continue;
        const std::string declaration =
            Declaration(element.Name, old.Name, platform::AsciiLower(text_.substr(value.Begin, value.End - value.Begin)));
        if (!declaration.empty()) style += declaration + "; ";
        edits_.push_back({whole.Begin, whole.End - whole.Begin, "", kInPlace});
      }
      // Stands before the early exit below, so that elements without any old presentation have
      // their languages compared as well.
      AgreeOnLanguage(element);
      if (style.empty()) continue;
      // Drops the final "; ", so the text can end an attribute or follow an existing style after a
      // separator of its own.
      style.resize(style.size() - 2);
      TRange existing;
      // An element may carry only one style attribute, so a written one is extended in place. An
      // empty one takes no leading "; ".
      if (!WrittenAttribute(text_, element, "style", existing))
        edits_.push_back({AfterTagName(text_, element), 0, " style=\"" + AttributeText(style) + "\"", kInPlace});
      else if (existing.End == existing.Begin)
        edits_.push_back({existing.End, 0, AttributeText(style), kInPlace});
      else
        edits_.push_back({existing.End, 0, "; " + AttributeText(style), kInPlace});
    }
  }

  // When both attributes are there and differ beyond letter case, lang wins and its value is
  // copied over xml:lang. An element with just one of them is left alone.
  void AgreeOnLanguage(const TOutlineElement& element) {
    TRange lang, xml_lang;
    if (!WrittenAttribute(text_, element, "lang", lang) || !WrittenAttribute(text_, element, "xml:lang", xml_lang)) return;
    const std::string_view value = text_.substr(lang.Begin, lang.End - lang.Begin);
    if (platform::AsciiLower(value) != platform::AsciiLower(text_.substr(xml_lang.Begin, xml_lang.End - xml_lang.Begin)))
      edits_.push_back({xml_lang.Begin, xml_lang.End - xml_lang.Begin, std::string(value), kInPlace});
  }

  // A paragraph holds only phrasing content: one that holds a block (a rule, a division) ends
  // before it and goes on in a new paragraph after it.
  void CloseParagraphsAtBlocks() {
    for (const TOutlineElement& element : outline_.Elements) {
      // Only direct children of a paragraph are looked at; the root has no parent to look up.
      if (element.Parent == kNone || IsPhrasing(element) || element.Foreign) continue;
      const TOutlineElement& paragraph = outline_.Elements[element.Parent];
      if (paragraph.Name != "p") continue;
      TRange written;
      // The continuing paragraph repeats the class so that it looks like the first part. An id is
      // not repeated, as it must be unique in a document.
      const std::string kind = WrittenAttribute(text_, paragraph, "class", written)
                                   ? " class=\"" + std::string(text_.substr(written.Begin, written.End - written.Begin)) + "\""
                                   : "";
      // With a rule in the middle, <p>a<hr/>b</p> becomes <p>a</p><hr/><p>b</p>. Two blocks side
      // by side insert a "<p>" and a "</p>" at one offset, where only the start before the end
      // nests properly; hence these edits are marked apart from those in place.
      edits_.push_back({element.OpenBegin, 0, "</p>", kParagraphEnd});
      edits_.push_back({element.CloseEnd, 0, "<p" + kind + ">", kParagraphStart});
    }
  }

  // Meta elements whose http-equiv HTML does not know.
  void DropUnknownPragmas() {
    static constexpr std::string_view kPragmas[] = {"content-type", "default-style", "refresh", "x-ua-compatible",
                                                    "content-security-policy"};
    for (const TOutlineElement& element : outline_.Elements) {
      TRange written;
      if (element.Name != "meta" || !WrittenAttribute(text_, element, "http-equiv", written)) continue;
      // The whole element goes, from its start tag to the end of its close range. The value is
      // lowered first, so "Content-Type" is known.
      if (!IsOneOf(platform::AsciiLower(text_.substr(written.Begin, written.End - written.Begin)), kPragmas))
        edits_.push_back({element.OpenBegin, element.CloseEnd - element.OpenBegin, "", kInPlace});
    }
  }

  void AddStylesheet() {
    if (stylesheet_.empty()) return;
    const std::string link = "<link rel=\"stylesheet\" type=\"text/css\" href=\"" + AttributeText(stylesheet_) + "\"/>";
    for (const TOutlineElement& element : outline_.Elements) {
      if (element.Name != "head") continue;
      // A self-closed head has no inside to insert into, so it is replaced by a pair of tags
      // around the link. Otherwise the link goes last in the head, after any stylesheets already
      // there.
      if (element.Empty())
        edits_.push_back({element.OpenBegin, element.OpenEnd - element.OpenBegin, "<head>" + link + "</head>", kInPlace});
      else
        edits_.push_back({element.CloseBegin, 0, link, kInPlace});
      return;
    }
    // Without a head, one is made as the first child of the root.
    if (!outline_.Elements.empty()) edits_.push_back({outline_.Elements.front().OpenEnd, 0, "<head>" + link + "</head>", kInPlace});
  }

  // The text is UTF-8 now: the declaration says so, and so does any meta element naming a charset.
  void MakeUtf8Declared() {
    // A declaration that names no encoding can stay, because XML then takes the text as UTF-8.
    if (outline_.Declaration.End > outline_.Declaration.Begin &&
        !outline_.DeclaredEncoding.empty() && platform::AsciiLower(outline_.DeclaredEncoding) != "utf-8")
      edits_.push_back({outline_.Declaration.Begin, outline_.Declaration.End - outline_.Declaration.Begin,
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", kInPlace});
    for (const TOutlineElement& element : outline_.Elements) {
      if (element.Name != "meta") continue;
      TRange written;
      if (WrittenAttribute(text_, element, "charset", written)) {
        ReplaceIfNotUtf8(written, "utf-8");
      } else if (WrittenAttribute(text_, element, "content", written) &&
                 platform::AsciiLower(text_.substr(written.Begin, written.End - written.Begin)).find("charset=") !=
                     std::string::npos) {
        const std::string value = platform::AsciiLower(text_.substr(written.Begin, written.End - written.Begin));
        if (value.find("charset=utf-8") == std::string::npos) edits_.push_back({written.Begin, written.End - written.Begin, "text/html; charset=utf-8", kInPlace});
      }
    }
  }

  void ReplaceIfNotUtf8(TRange value, std::string_view utf8) {
    if (platform::AsciiLower(text_.substr(value.Begin, value.End - value.Begin)) != "utf-8")
      edits_.push_back({value.Begin, value.End - value.Begin, std::string(utf8), kInPlace});
  }

  void ReplaceDoctype() {
    const TRange doctype = outline_.Doctype;
    if (doctype.End > doctype.Begin) edits_.push_back({doctype.Begin, doctype.End - doctype.Begin, "<!DOCTYPE html>", kInPlace});
  }

  // References other than XML's own and character references: a declared entity gives its text,
  // an HTML name its characters as character references, and any other name stays visible.
  void WriteOutReferences() {
    // Two cursors that only move forward, one over the verbatim ranges and one over the start
    // tags. Both lists must be in document order, which spares a search from the beginning at each
    // ampersand.
    std::size_t verbatim = 0, tag = 0;
    const std::vector<TRange>& kept = outline_.Verbatim;
    const std::vector<TOutlineElement>& elements = outline_.Elements;
    for (std::size_t at = text_.find('&'); at != std::string_view::npos; at = text_.find('&', at + 1)) {
      while (verbatim < kept.size() && kept[verbatim].End <= at) ++verbatim;
      if (verbatim < kept.size() && kept[verbatim].Begin <= at) {
        // Jumps to the last character of the verbatim range, as the loop's step looks from one
        // further on.
        at = kept[verbatim].End - 1;
        continue;
      }
      while (tag < elements.size() && elements[tag].OpenEnd <= at) ++tag;
      // Whether the reference lies within a start tag, hence in an attribute value, where expanded
      // quotes would end the value early.
      const bool in_tag = tag < elements.size() && elements[tag].OpenBegin <= at;
      std::string replacement;
      const std::size_t end = Reference(text_, at, in_tag, 0, replacement);
      if (end != kNone) edits_.push_back({at, end - at, std::move(replacement), kInPlace});
    }
  }

  // The reference at `amp` written out into `out`; returns where it ends, or kNone when it stays
  // as it is.
  std::size_t Reference(std::string_view text, std::size_t amp, bool in_tag, int depth, std::string& out) {
    const std::size_t semicolon = text.find(';', amp + 1);
    // An ampersand is a reference only if a semicolon comes before any blank, quote, "<" or other
    // "&". In "a & b;" the blank comes first, so the ampersand alone is escaped and reading
    // resumes right after it.
    const std::size_t name_end = std::min(semicolon, text.find_first_of("&<\"' \t\r\n", amp + 1));
    if (semicolon == std::string_view::npos || name_end != semicolon || semicolon == amp + 1) {
      out += "&amp;";
      return amp + 1;
    }
    const std::string name(text.substr(amp + 1, semicolon - amp - 1));
    if (name[0] == '#' || name == "lt" || name == "gt" || name == "amp" || name == "quot" || name == "apos")
      return depth == 0 ? kNone : (out += text.substr(amp, semicolon + 1 - amp), semicolon + 1);
    const xml::TEntityDef* entity = outline_.Parser->GeneralEntities.FindNode(name);
    // The depth limit ends entities that refer to themselves, and the budget limits those that
    // multiply by nesting. Past either limit the name is still tried as an HTML one.
    if (entity && depth < static_cast<int>(xml::TXmlParser::MaxEntityDepth) && expanded_ < ExpansionBudget()) {
      expanded_ += entity->Value.size();
      WriteOut(entity->Value, in_tag, depth + 1, out);
    } else if (const std::string_view* utf8 = xml::FindHtmlReference(name + ";")) {
      // One HTML name can stand for several characters, each written as its own reference:
      // "&nbsp;" gives "&#xA0;".
      for (char32_t code_point : platform::Utf8CodePoints(*utf8)) {
        char reference[16];
        std::snprintf(reference, sizeof reference, "&#x%X;", static_cast<unsigned>(code_point));
        out += reference;
      }
    } else if (!entity) {
      out += "&amp;" + name + ";";
    }
    return semicolon + 1;
  }

  // An entity's replacement text, its own references written out; inside a tag, its quotes
  // and '<' as references.
  void WriteOut(std::string_view value, bool in_tag, int depth, std::string& out) {
    // Has no step in its header, because Reference returns the position to go on from while a
    // plain character moves on by one.
    for (std::size_t at = 0; at < value.size();) {
      const char c = value[at];
      if (c == '&') {
        at = Reference(value, at, in_tag, depth, out);
        continue;
      }
      if (in_tag && (c == '"' || c == '\'' || c == '<')) out += c == '"' ? "&quot;" : c == '\'' ? "&apos;" : "&lt;";
      else out += c;
      ++at;
    }
  }

  // Grows with the document but never falls below a fixed minimum, so short documents can still
  // use entities of a fair size.
  std::size_t ExpansionBudget() const {
    return std::max(xml::TXmlParser::MinExpansionBudget, xml::TXmlParser::ExpansionBudgetPerDocumentByte * text_.size());
  }

  const TXhtmlOutline& outline_;
  std::string_view text_;
  std::string_view stylesheet_;
  std::vector<TEdit>& edits_;
  std::size_t expanded_ = 0;
};

}  // namespace

void AddContentDocumentEdits(const TXhtmlOutline& outline, std::string_view stylesheet, std::vector<TEdit>& edits) {
  TConformer(outline, stylesheet, edits).Add();
}

}  // namespace talking
