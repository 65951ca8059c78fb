#pragma once
// Starting the own engine the way both the program and the tarla command do: the voice and the
// five language files found from the settings of section "TARLATTS", then the voice factors of
// the suite's rate and pitch numbers.
#include <string>

#include "tts/language_files.h"

namespace tts {

struct TOwnEngineFiles {
  std::string Voice;
  TLanguageFiles Language;
};

// The language files in folder, or in the setting "DIR" when folder is empty, with the base
// name of the setting "BASE" (see FindLanguageFiles).
TLanguageFiles LanguageFilesFromSettings(const std::string& folder = "");

// TtsStart with the files, then the voice factors of rate and pitch (-10 to 11 each).
bool StartOwnEngine(const TOwnEngineFiles& files, int rate, int pitch);

}  // namespace tts
