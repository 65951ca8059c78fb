#pragma once
// The recorded files of the suite data folder: letters, words and prompts of the letters
// folder, keypad tones, the converter's prompts, and their fast versions in "rapido/".
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tools/voz/speaker.h"

namespace voz {

using TPrompts = std::vector<std::pair<std::string, std::string>>;

// "name<TAB>text" lines of a prompt file (UTF-8; '#' starts a comment line).
TPrompts ReadPromptFile(const std::string& path);
// How a prompt is spoken at a speed: the name of a capital letter ("_65") higher than the small
// letter's, so that the two can be told apart.
TVoicing PromptVoicing(const std::string& name, int words_per_minute);
// Speaks every entry into folder/<name>.wav and folder/rapido/<name>.wav.
bool RecordPrompts(const TPrompts& prompts, const std::string& folder);
// dtmf_0..9, dtmf_X (the star), dtmf_# and their short versions in rapido/.
bool RecordDialTones(const std::string& folder);
// The converter's message catalogue as (key, UTF-8 text).
TPrompts CataloguePrompts();
// Checks the recordings of a suite data folder against their texts (data/prompts of sources):
// none may be more than 10 ms shorter than its speech, and no two characters' names may sound
// alike. Reports every fault; 0 when there is none, 1 otherwise.
int CheckRecordings(const std::string& sources, const std::string& suite, std::ostream& report);

}  // namespace voz
