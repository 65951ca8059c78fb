/*
 * Turns entity names into short Windows-1252 texts by an exact, case-sensitive lookup in a fixed
 * table.
 */
#include "book/html_entities.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace book {

// The rows must number HtmlEntityCount: one too many does not compile, and one too few leaves a
// row with an empty name that an empty key would find.
const THtmlEntity HtmlEntities[HtmlEntityCount] = {
    {"aACUTE", "\xE1"}, {"eACUTE", "\xE9"}, {"iACUTE", "\xED"}, {"oACUTE", "\xF3"},
    {"uACUTE", "\xFA"}, {"AACUTE", "\xC1"}, {"EACUTE", "\xC9"}, {"IACUTE", "\xCD"},
    {"OACUTE", "\xD3"}, {"UACUTE", "\xDA"}, {"aCIRC", "\xE2"},  {"eCIRC", "\xEA"},
    {"oCIRC", "\xF4"},  {"ACIRC", "\xC2"},  {"ECIRC", "\xCA"},  {"OCIRC", "\xD4"},
    {"aTILDE", "\xE3"}, {"oTILDE", "\xF5"}, {"ATILDE", "\xC3"}, {"OTILDE", "\xD5"},
    {"aGRAVE", "\xE0"}, {"AGRAVE", "\xC0"}, {"uTREMA", "\xFC"}, {"UTREMA", "\xDC"},
    {"uUML", "\xFC"},   {"UUML", "\xDC"},   {"cCEDIL", "\xE7"}, {"CCEDIL", "\xC7"},
    {"nTILDE", "\xF1"}, {"NTILDE", "\xD1"}, {"QUOT", "\""},     {"APOS", "'"},
    {"GT", ">"},        {"LT", "<"},        {"AMP", "&"},       {"NBSP", " "},
    {"ORDF", "a"},      {"ORDM", "o"},      {"COPY", "\xA9"},   {"LAQUO", "\""},
    {"RAQUO", "\""},    {"MIDDOT", "*"},    {"LDQUO", "\""},    {"RDQUO", "\""},
    {"MDASH", "-"},     {"NDASH", "-"},     {"RSQUO", "'"},     {"SHY", " "},
    {"HELLIP", "..."},
};

// Names are unique, so the rows sorted by name are searched by bisection.
const THtmlEntity* FindEntity(std::string_view name) {
  // Sorted once, on the first call. Pointers are sorted instead of rows, so the table keeps its
  // order and the result points into HtmlEntities itself.
  static const auto by_name = [] {
    std::array<const THtmlEntity*, HtmlEntityCount> rows;
    for (int i = 0; i < HtmlEntityCount; ++i) rows[i] = &HtmlEntities[i];
    std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->Name < b->Name; });
    return rows;
  }();
  // The bisection stops at the first name not below the key, which may be another name: "COPZ"
  // stops at "EACUTE", and the equality test then makes the result null.
  auto found = std::lower_bound(
      by_name.begin(), by_name.end(), name,
      [](const THtmlEntity* row, std::string_view key) { return row->Name < key; });
  return found != by_name.end() && (*found)->Name == name ? *found : nullptr;
}

}  // namespace book
