// The processes are read from /proc: the link to each one's executable (readable only for the
// user's own processes without privileges) and its name in "comm" (readable for all, and the
// name of the script for a program started from a script file). Plain system calls: the scan
// runs at every start of the console.
#include "platform/running_processes.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "platform/strings.h"

namespace platform {

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

std::string_view WithoutExeEnding(std::string_view name) {
  constexpr std::string_view kExe = ".exe";
  if (name.size() > kExe.size() && SameIgnoringCase(name.substr(name.size() - kExe.size()), kExe))
    name.remove_suffix(kExe.size());
  return name;
}

bool NameMatches(std::string_view candidate, std::string_view name) {
  return SameIgnoringCase(candidate, name) || SameIgnoringCase(candidate, WithoutExeEnding(name));
}

std::string_view FileNamePart(std::string_view path) {
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool ProcessMatches(int process_folder, std::string_view name) {
  char text[4096];
  ssize_t size = readlinkat(process_folder, "exe", text, sizeof text);
  if (size > 0) {
    std::string_view executable(text, static_cast<size_t>(size));
    if (NameMatches(FileNamePart(executable), name) || NameMatches(executable, name)) return true;
  }
  int comm = openat(process_folder, "comm", O_RDONLY | O_CLOEXEC);
  if (comm < 0) return false;
  size = read(comm, text, sizeof text);
  close(comm);
  if (size <= 0) return false;
  std::string_view process_name(text, static_cast<size_t>(size));
  if (process_name.back() == '\n') process_name.remove_suffix(1);
  return NameMatches(process_name, name);
}

}  // namespace

bool IsProcessRunning(std::string_view name) {
  DIR* processes = opendir("/proc");
  if (!processes) return false;
  bool found = false;
  while (dirent* entry = readdir(processes)) {
    if (!ParseWholeNumber<unsigned>(entry->d_name)) continue;
    int process_folder = openat(dirfd(processes), entry->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (process_folder < 0) continue;
    found = ProcessMatches(process_folder, name);
    close(process_folder);
    if (found) break;
  }
  closedir(processes);
  return found;
}

}  // namespace platform
