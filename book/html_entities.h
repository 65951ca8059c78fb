#pragma once
// The named entities the XHTML scanner knows: a short table of its own with Windows-1252 text,
// and the complete set of HTML named character references with their UTF-8 text.
#include <string_view>

namespace book {

struct THtmlEntity {
  std::string_view Name;         // first letter in the case of the accented letter, the rest upper case
  std::string_view Replacement;  // Windows-1252
};

inline constexpr int HtmlEntityCount = 49;
extern const THtmlEntity HtmlEntities[HtmlEntityCount];

// The row of the table with exactly this name, or null.
const THtmlEntity* FindEntity(std::string_view name);

// The UTF-8 text of the HTML named character reference spelt exactly `name` (with its ';'), or
// null when there is none.
const std::string_view* FindHtmlReference(std::string_view name);

}  // namespace book
