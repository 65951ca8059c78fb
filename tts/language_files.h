#pragma once
// The engine's five language files: where they are found from a folder and a common base name
// (the settings "DIR" and "BASE" of section "TARLATTS"), and loading them all anew.
#include <string>

namespace tts {

struct TLanguageFiles {
  std::string Rules, Exceptions, Abbreviations, Prosody, Diphones;
};

// folder empty: the engine's folder (TtsFolder); base empty: "portug". When the folder holds no
// base + ".nrl", its subfolder "tarlatts" is used.
TLanguageFiles FindLanguageFiles(std::string folder, std::string base);

// Releases what the last load left and loads every file; empty when all loaded, else the
// engine's message for the first that failed (Windows-1252).
std::string LoadLanguageFiles(const TLanguageFiles& files);

}  // namespace tts
