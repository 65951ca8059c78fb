#pragma once
// The adapter of engine kind 3, the own Portuguese text-to-speech engine: finds its language
// files from the settings of section "TARLATTS", turns the suite's rate and pitch numbers into
// the engine's factors, and lets a waiting key cut the speech off.
#include <string>

#include "tts/language_files.h"
#include "tts/mbrola_driver.h"

namespace engines {

// The data files the engine loads, found once per run.
struct TOwnTtsFiles {
  std::string Voice;
  tts::TLanguageFiles Language;
};
const TOwnTtsFiles& OwnTtsFiles();

// Gives the engine the wave output and puts the adapter in slot 3 of the dispatcher.
void InstallOwnTtsAdapter(tts::TWaveOutput wave);

}  // namespace engines
