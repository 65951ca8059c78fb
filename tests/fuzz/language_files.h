#pragma once
// The front end's language files of the project as scratch files in Windows-1252, and loading a
// set of them; a small diphone list stands in for the one the voice build makes.
#include <cstdlib>
#include <string>

#include "tests/fuzz/fuzz_support.h"
#include "tts/normalizer.h"
#include "tts/prosody.h"
#include "tts/timing.h"
#include "tts/transcription.h"

namespace fuzz {

struct TLanguageFiles {
  std::string Rules, Exceptions, Abbreviations, Prosody, Diphones;
};

inline const TLanguageFiles& ProjectLanguageFiles() {
  static const TLanguageFiles files = [] {
    tts::SetProsodyMessageHandler([](const std::string&) {});
    auto copy = [](const std::string& name) {
      return WriteScratchFile("tts/" + name, ProjectTextAsCp1252("data/tts/" + name));
    };
    return TLanguageFiles{copy("portug.nrl"), copy("portug.exc"), copy("portug.abr"), copy("portug.pro"),
                          WriteScratchFile("tts/portug.dfn", "_-a\na-_\na-s\ns-a\nk-a\na-z\nr2-_\nr2-y\n")};
  }();
  return files;
}

// Loads every file of the set; false when one of them is refused.
inline bool LoadLanguageFiles(const TLanguageFiles& files) {
  return tts::LoadLexicon(files.Rules, files.Exceptions) && tts::LoadAbbreviations(files.Abbreviations) &&
         tts::LoadProsodyConfig(files.Prosody) && tts::LoadDiphoneList(files.Diphones);
}

}  // namespace fuzz
