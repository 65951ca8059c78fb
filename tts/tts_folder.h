#pragma once
// Where the own engine's synthesizer library, voice and language files are.
#include <string>

namespace tts {

inline constexpr const char* kMbrolaLibraryName = "libmbrola.so";
inline constexpr const char* kInstalledTtsFolder = "/usr/share/audira/tarlatts";

// The folder of the engine's voice and language files, without a trailing '/': the program's
// folder when it holds the synthesizer library, else the suite data folder's "tarlatts", else
// the installed data folder's "tarlatts".
std::string TtsFolder();
// The synthesizer library: in TtsFolder when it is there, else in the private library folder
// of the installed layout, which the build tree shares (lib/<triplet>/livraud beside bin).
std::string MbrolaLibraryPath();

}  // namespace tts
