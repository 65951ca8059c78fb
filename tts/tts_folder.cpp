/*
 * Picks the folders of the engine's files by testing what exists on disk, afresh on each call, so
 * the answer can change while the program runs.
 */
#include "tts/tts_folder.h"

#include <filesystem>

#include "platform/paths.h"

namespace tts {
namespace {

bool HasLibrary(const std::string& folder) {
  return std::filesystem::exists(folder + "/" + kMbrolaLibraryName);
}

}  // namespace

std::string TtsFolder() {
  std::string folder = platform::ProgramFolder();
  if (HasLibrary(folder)) return folder;
  std::string data = platform::SuiteDataFolder() + "/tarlatts";
  if (std::filesystem::is_directory(data)) return data;
  // Returned without a test, so callers must still handle files missing there.
  return kInstalledTtsFolder;
}

std::string MbrolaLibraryPath() {
  std::string folder = TtsFolder();
  if (!HasLibrary(folder)) folder = platform::ProgramFolder() + "/../" LIVRAUD_LIBRARY_FOLDER;
  return folder + "/" + kMbrolaLibraryName;
}

}  // namespace tts
