#pragma once
// Where the own engine's synthesizer library, voice and language files are.
#include <string>

namespace tts {

inline constexpr const char* kMbrolaLibraryName = "libmbrola.so";
inline constexpr const char* kInstalledTtsFolder = "/usr/share/audira/tarlatts";

// The folder of the synthesizer library, without a trailing '/': the program's folder, else
// the suite data folder's "tarlatts", else the installed data folder's "tarlatts".
std::string TtsFolder();

}  // namespace tts
