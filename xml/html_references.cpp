/*
 * Finds a name by bisection in a constant table filled from the included rows, which must stay in
 * ascending byte-wise order of Name or existing names are missed.
 */
#include "xml/html_references.h"

#include <algorithm>
#include <iterator>

namespace xml {
namespace {

struct THtmlReference {
  std::string_view Name;
  std::string_view Utf8;
};

constexpr THtmlReference kHtmlReferences[] = {
#include "xml/html_references.inc"
};

}  // namespace

const std::string_view* FindHtmlReference(std::string_view name) {
  auto found = std::lower_bound(
      std::begin(kHtmlReferences), std::end(kHtmlReferences), name,
      [](const THtmlReference& row, std::string_view key) { return row.Name < key; });
  // lower_bound gives the first row not below the name, so equality still has to be checked.
  return found != std::end(kHtmlReferences) && found->Name == name ? &found->Utf8 : nullptr;
}

}  // namespace xml
