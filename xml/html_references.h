#pragma once
// HTML's named character references (&nbsp;, &atilde;, &NotEqualTilde; ...), for documents that
// use them without declaring them.
#include <string_view>

namespace xml {

// The UTF-8 text of the reference spelt exactly `name` (with its ';' where it is written with
// one, as in "nbsp;"), or null when HTML has no such name.
const std::string_view* FindHtmlReference(std::string_view name);

}  // namespace xml
