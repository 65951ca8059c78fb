#pragma once
// The recorded files of the suite data folder: letters, words and prompts of the letters
// folder, keypad tones, the converter's prompts, and their fast versions in "rapido/".
#include <string>
#include <utility>
#include <vector>

namespace voz {

// "name<TAB>text" lines of a prompt file (UTF-8; '#' starts a comment line).
std::vector<std::pair<std::string, std::string>> ReadPromptFile(const std::string& path);
// Speaks every entry into folder/<name>.wav and folder/rapido/<name>.wav.
bool RecordPrompts(const std::vector<std::pair<std::string, std::string>>& prompts, const std::string& folder);
// dtmf_0..9, dtmf_X (the star), dtmf_# and their short versions in rapido/.
bool RecordDialTones(const std::string& folder);
// The converter's message catalogue as (key, UTF-8 text).
std::vector<std::pair<std::string, std::string>> CataloguePrompts();

}  // namespace voz
