#pragma once
// The named entities the XHTML scanner knows first, with their Windows-1252 text (the complete
// set of HTML's, in UTF-8, is xml/html_references.h).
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

}  // namespace book
