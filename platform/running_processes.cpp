// The processes are read from /proc: the link to each one's executable (readable only for the
// user's own processes without privileges) and its name in "comm" (readable for all, and the
// name of the script for a program started from a script file).
#include "platform/running_processes.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/strings.h"

namespace platform {

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) { return AsciiUpper(a) == AsciiUpper(b); }

std::string_view WithoutExeEnding(std::string_view name) {
  constexpr std::string_view kExe = ".exe";
  if (name.size() > kExe.size() && SameIgnoringCase(name.substr(name.size() - kExe.size()), kExe))
    name.remove_suffix(kExe.size());
  return name;
}

bool NameMatches(std::string_view candidate, std::string_view name) {
  return SameIgnoringCase(candidate, name) || SameIgnoringCase(candidate, WithoutExeEnding(name));
}

bool ProcessMatches(const std::filesystem::path& folder, std::string_view name) {
  std::error_code error;
  std::filesystem::path executable = std::filesystem::read_symlink(folder / "exe", error);
  if (!error && (NameMatches(executable.filename().string(), name) || NameMatches(executable.string(), name)))
    return true;
  std::ifstream comm(folder / "comm");
  std::string process_name;
  return std::getline(comm, process_name) && NameMatches(process_name, name);
}

}  // namespace

bool IsProcessRunning(std::string_view name) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string id = entry.path().filename().string();
    if (!ParseWholeNumber<unsigned>(id)) continue;
    if (ProcessMatches(entry.path(), name)) return true;
  }
  return false;
}

}  // namespace platform
