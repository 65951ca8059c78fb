#include "platform/paths.h"

#include <cstdlib>
#include <filesystem>

namespace platform {

std::string ProgramFolder() {
  std::error_code error;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return ".";
  return exe.parent_path().string();
}

std::string SuiteDataFolder() {
  if (const char* overridden = std::getenv("AUDIRA_DATA"); overridden && *overridden)
    return overridden;
  return (std::filesystem::path(ProgramFolder()).parent_path() / "share" / "audira").string();
}

}  // namespace platform
