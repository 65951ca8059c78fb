#pragma once
// Where a Portuguese text's sentences end, so that a talking book reads and shows one sentence at
// a time: after '.', '!', '?' or an ellipsis (closing quotes and brackets kept with the sentence)
// when a blank follows and the next word begins like a sentence; never after an abbreviation
// ("Sr.", "p. ex.") or an initial, and never inside a number ("1.000", "3.5"). Text is
// Windows-1252.
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace talking {

// Abbreviations in lower case, without their dot.
using TAbbreviations = std::set<std::string, std::less<>>;

// The keys of the engine's abbreviation file: lines "key=expansion", ';' comments.
TAbbreviations AbbreviationsOf(const std::vector<std::string>& lines);

// The sentences of a text whose blanks are already single spaces, each without surrounding blanks.
std::vector<std::string> SplitSentences(std::string_view text, const TAbbreviations& abbreviations);

}  // namespace talking
