/*
 * Finds the program's folder and the data folder that goes with it, and takes paths apart as plain
 * text; only ProgramFolder and FileExists consult the file system.
 */
#include "platform/paths.h"

#include <cstdlib>
#include <filesystem>

namespace platform {

std::string ProgramFolder() {
  // The running program's file stays where it was started from; asked for once.
  static const std::string folder = [] {
    std::error_code error;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : exe.parent_path().string();
  }();
  return folder;
}

std::string SuiteDataFolder() {
  // A variable that is set but empty counts as unset.
  if (const char* overridden = std::getenv("AUDIRA_DATA"); overridden && *overridden)
    return overridden;
  // A program in /opt/a/bin gives /opt/a/share/audira.
  return (std::filesystem::path(ProgramFolder()).parent_path() / "share" / "audira").string();
}

// Compares whole steps only: "a/..b" passes, while "a/../b" and a lone ".." are caught.
bool HasParentStep(std::string_view path) {
  for (;;) {
    const std::size_t end = path.find_first_of("/\\");
    if (path.substr(0, end) == "..") return true;
    // Tested after the comparison, so that the last step is compared too.
    if (end == std::string_view::npos) return false;
    path.remove_prefix(end + 1);
  }
}

std::string_view FileNamePart(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

bool FileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace platform
