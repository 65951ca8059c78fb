#pragma once
// The characters HTML's named references stand for (&nbsp;, &atilde;, &NotEqualTilde; ...), for
// documents that use them without declaring them.
#include <string_view>

namespace talking {

// The characters of the reference `&name;`; none when HTML has no such name.
std::u32string_view HtmlEntityCharacters(std::string_view name);

}  // namespace talking
