#pragma once
// Spellings in Windows-1252 that are known without Unicode's data: invisible format characters,
// blanks, arrows and a few mathematical signs, and the scripts and symbol blocks the code page has
// nothing for. Folding looks here before it loads ICU, so that these never cost its loading.
#include <optional>
#include <string_view>

namespace platform {

// The spelling of `code_point` ("" for one that vanishes, "?" for one with no faithful spelling),
// or nothing when only Unicode's data can tell.
std::optional<std::string_view> KnownSpelling(char32_t code_point);

// Characters a browser never draws, dropped from the text in every encoding: the soft hyphen,
// the joiners, the word joiner, direction marks, variation selectors, the byte-order mark.
bool IsInvisibleFormat(char32_t code_point);

// The zero-width space, which draws nothing but still parts two words.
inline bool IsZeroWidthSpace(char32_t code_point) { return code_point == 0x200B; }

}  // namespace platform
