/*
 * Gives each file with a blank in its archive name a new name, and writes anew the references that
 * lead to such files. The constructor settles the new names once; Renamed and Rewritten look them
 * up in the same map, so that file names and hrefs agree. Rewritten scans a document byte by byte
 * for attribute values and url(...), without parsing it, and copies the rest unchanged.
 */
#include "talking/epub3_names.h"

#include <algorithm>
#include <optional>

namespace talking {
namespace {

constexpr std::string_view kAttributes[] = {"href", "src", "xlink:href"};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Where a value lies in the text: [Begin, End).
struct TValue {
  std::size_t Begin, End;
};

// The quoted value of an attribute whose name ends at `at`.
std::optional<TValue> QuotedValue(std::string_view text, std::size_t at) {
  while (at < text.size() && IsBlank(text[at])) ++at;
  if (at >= text.size() || text[at] != '=') return std::nullopt;
  for (++at; at < text.size() && IsBlank(text[at]);) ++at;
  if (at >= text.size() || (text[at] != '"' && text[at] != '\'')) return std::nullopt;
  const std::size_t end = text.find(text[at], at + 1);
  if (end == std::string_view::npos) return std::nullopt;
  return TValue{at + 1, end};
}

// A reference that starts at `at`: the value of an href, src or xlink:href attribute after a
// blank, or of a style's url(...).
std::optional<TValue> ReferenceAt(std::string_view text, std::size_t at) {
  if (IsBlank(text[at])) {
    // A longer name that begins alike falls out in QuotedValue: in hreflang an 'l' follows href
    // instead of a '='.
    for (std::string_view attribute : kAttributes)
      if (text.substr(at + 1, attribute.size()) == attribute) return QuotedValue(text, at + 1 + attribute.size());
    return std::nullopt;
  }
  if (text.substr(at, 4) != "url(") return std::nullopt;
  std::size_t begin = at + 4;
  while (begin < text.size() && IsBlank(text[begin])) ++begin;
  // Without a quote the value runs to the closing bracket: url(a.png) gives a.png.
  const char quote = begin < text.size() && (text[begin] == '"' || text[begin] == '\'') ? text[begin] : ')';
  if (quote != ')') ++begin;
  const std::size_t end = text.find(quote, begin);
  if (end == std::string_view::npos) return std::nullopt;
  return TValue{begin, end};
}

}  // namespace

// The '/' stays, so folders keep their meaning. The '%' is escaped too, else a name that really
// holds %20 would be decoded to another name. The byte 0xC3 becomes %C3.
std::string AsHref(std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string href;
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= ' ' || byte >= 0x80 || c == '%' || c == '#' || c == '?' || c == '"' || c == '<' || c == '>' || c == '\\') {
      href += '%';
      href += kHex[byte >> 4];
      href += kHex[byte & 15];
    } else {
      href += c;
    }
  }
  return href;
}

// The shared part ends after a '/', so text1/ and text2/ share nothing. From OEBPS/text/a.html to
// OEBPS/images/b.png six bytes are shared, one folder is left to climb, and the result is
// ../images/b.png.
std::string RelativeHref(std::string_view from, std::string_view to) {
  std::size_t common = 0;
  for (std::size_t i = 0; i < from.size() && i < to.size() && from[i] == to[i]; ++i)
    if (from[i] == '/') common = i + 1;
  std::string href;
  for (std::size_t i = common; i < from.size(); ++i)
    if (from[i] == '/') href += "../";
  return href + AsHref(to.substr(common));
}

TEpubNames::TEpubNames(const std::set<std::string>& names) {
  // Holds the old names and grows by the new ones, so no two files meet: with a_b.txt present, "a
  // b.txt" becomes a_b_2.txt.
  std::set<std::string> taken = names;
  for (const std::string& name : names) {
    if (name.find(' ') == std::string::npos) continue;
    std::string renamed = name;
    std::replace(renamed.begin(), renamed.end(), ' ', '_');
    const std::size_t dot = renamed.rfind('.');
    const std::string stem = renamed.substr(0, dot), extension = dot == std::string::npos ? "" : renamed.substr(dot);
    for (int n = 2; taken.contains(renamed); ++n) renamed = stem + "_" + std::to_string(n) + extension;
    taken.insert(renamed);
    renamed_[name] = renamed;
  }
}

std::string TEpubNames::Renamed(const std::string& name) const {
  const auto found = renamed_.find(name);
  return found == renamed_.end() ? name : found->second;
}

std::string TEpubNames::Rewritten(std::string_view document, const std::string& name,
                                  const std::function<std::string(std::string_view, std::string_view)>& resolve) const {
  std::string out;
  std::size_t copied = 0;
  for (std::size_t at = 0; at < document.size(); ++at) {
    const std::optional<TValue> found = ReferenceAt(document, at);
    if (!found) continue;
    const std::string_view value = document.substr(found->Begin, found->End - found->Begin);
    const std::string_view path = value.substr(0, value.find('#'));
    // A bare #fragment stays within its own document: its empty target is never a key, since every
    // key holds a blank.
    const std::string target = path.empty() ? "" : resolve(name, path);
    if (renamed_.find(target) == renamed_.end()) continue;
    out.append(document.substr(copied, found->Begin - copied));
    // Both ends are new names, as the document itself may be renamed.
    out += RelativeHref(Renamed(name), Renamed(target));
    out.append(value.substr(path.size()));
    copied = at = found->End;
  }
  out.append(document.substr(copied));
  return out;
}

}  // namespace talking
