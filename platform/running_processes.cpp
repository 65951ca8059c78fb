// The processes are read from /proc: each one's name in "comm" (readable for all, and the name of
// the script for a program started from a script file) and, where that cannot tell, the link to
// its executable (readable only for the user's own processes without privileges). Plain system
// calls: the scan runs at every start of the console.
#include "platform/running_processes.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "platform/paths.h"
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

// A program's "comm" is its file name cut to 15 bytes (a kernel thread's is longer, and it has no
// executable), so the link to the executable is read only when the name asked for has a folder
// or the "comm" may have been cut.
bool ProcessMatches(int proc, std::string_view pid, std::string_view name) {
  constexpr size_t kCommLength = 15;
  char text[4096];
  const std::string folder(pid);
  int comm = openat(proc, (folder + "/comm").c_str(), O_RDONLY | O_CLOEXEC);
  if (comm < 0) return false;
  ssize_t size = read(comm, text, sizeof text);
  close(comm);
  if (size <= 0) return false;
  std::string_view process_name(text, static_cast<size_t>(size));
  if (process_name.back() == '\n') process_name.remove_suffix(1);
  if (NameMatches(process_name, name)) return true;
  if (name.find('/') == std::string_view::npos && process_name.size() != kCommLength) return false;
  size = readlinkat(proc, (folder + "/exe").c_str(), text, sizeof text);
  if (size <= 0) return false;
  std::string_view executable(text, static_cast<size_t>(size));
  return NameMatches(FileNamePart(executable), name) || NameMatches(executable, name);
}

}  // namespace

bool IsProcessRunning(std::string_view name) {
  DIR* processes = opendir("/proc");
  if (!processes) return false;
  bool found = false;
  while (dirent* entry = readdir(processes)) {
    if (!ParseWholeNumber<unsigned>(entry->d_name)) continue;
    found = ProcessMatches(dirfd(processes), entry->d_name, name);
    if (found) break;
  }
  closedir(processes);
  return found;
}

}  // namespace platform
