/*
 * Splits command text, looks programs up in PATH and spawns them detached, giving back a process
 * id or an errno. IsDocument tells a target for OpenDocument from one to be run, and OpenDocument
 * itself ends in StartProcess. The process id of a successful start can go to WatchStartedProgram,
 * whose list holds the watcher until it has finished and a later call clears it out.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/event_loop.h"

namespace platform {

namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat state {};
  return ::stat(path.c_str(), &state) == 0 && S_ISREG(state.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

// Quotes may open and close inside a word: a"b c"d gives the single argument ab cd. A quote left
// open runs to the end of the text, and there is no escape character, so a backslash is kept as it
// stands.
std::vector<std::string> SplitCommandLine(std::string_view text) {
  std::vector<std::string> arguments;
  std::string current;
  bool in_argument = false, quoted = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      // Set by the quote itself, so that "" yields an argument although current stays empty.
      in_argument = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (in_argument) arguments.push_back(current);
      current.clear();
      in_argument = false;
    } else {
      current += c;
      in_argument = true;
    }
  }
  if (in_argument) arguments.push_back(current);
  return arguments;
}

std::string FindProgram(const std::string& name) {
  if (name.empty()) return "";
  // Not checked here: a missing file at such a path shows up as the error of the spawn.
  if (name.find('/') != std::string::npos) return name;
  const char* path_variable = std::getenv("PATH");
  std::string_view path = path_variable ? path_variable : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    std::size_t colon = path.find(':');
    std::string folder(path.substr(0, colon));
    // An empty entry in PATH, as between the colons of /bin::/usr/bin, stands for the current
    // folder.
    std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
    if (IsExecutableFile(candidate)) return candidate;
    if (colon == std::string_view::npos) return "";
    path.remove_prefix(colon + 1);
  }
}

TProcessStart StartProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& folder) {
  std::string path = FindProgram(program);
  if (path.empty()) return {-1, ENOENT};
  std::vector<std::string> strings;
  // The child gets the name as the caller gave it as argv[0], not the path found.
  strings.push_back(program);
  strings.insert(strings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers lead into strings, which must not change or go away before the spawn returns.
  for (std::string& text : strings) argv.push_back(text.data());
  argv.push_back(nullptr);

  // posix_spawn starts the child without copying the parent's memory and reports a failed chdir
  // or exec as its result. The child gets its own session, default signal handling with nothing
  // blocked, /dev/null as its standard streams and no other inherited descriptor.
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  if (int error = ::posix_spawn_file_actions_init(&actions); error != 0) return {-1, error};
  if (int error = ::posix_spawnattr_init(&attributes); error != 0) {
    ::posix_spawn_file_actions_destroy(&actions);
    return {-1, error};
  }
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  // Each step runs only while error is 0, so the first failure is the one reported, and both spawn
  // objects are still destroyed below.
  int error = 0;
  if (!folder.empty()) error = ::posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  // The actions run in the order they are added: descriptor 0 must be on /dev/null before it is
  // copied to 1 and 2, and closing starts at 3 to spare these three.
  if (error == 0) error = ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDWR, 0);
  if (error == 0) error = ::posix_spawn_file_actions_adddup2(&actions, 0, 1);
  if (error == 0) error = ::posix_spawn_file_actions_adddup2(&actions, 0, 2);
  if (error == 0) error = ::posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  if (error == 0) error = ::posix_spawnattr_setsigmask(&attributes, &none);
  if (error == 0) error = ::posix_spawnattr_setsigdefault(&attributes, &all);
  // The signal mask and the default signals set above take effect only with their flags.
  if (error == 0)
    error = ::posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  if (error == 0)
    error = ::posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), environ);
  ::posix_spawnattr_destroy(&attributes);
  ::posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return {-1, error};
  return {pid, 0};
}

// A process ended by signal 9 gives 137, the convention of shells.
int ExitStatusOf(int wait_status) {
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return WEXITSTATUS(wait_status);
}

bool IsWebAddress(std::string_view target) {
  return target.starts_with("http://") || target.starts_with("https://") || target.starts_with("www.");
}

bool IsAddress(std::string_view target) {
  if (IsWebAddress(target)) return true;
  for (std::string_view prefix : {"ftp://", "file://", "mailto:"})
    if (target.starts_with(prefix)) return true;
  return false;
}

std::shared_ptr<TChildWatcher> WatchStartedProgram(int pid) {
  // Never destroyed: at program exit the event loop the watchers belong to may already be gone.
  static auto* started = new std::vector<std::shared_ptr<TChildWatcher>>;
  // Finished watchers are dropped here, at the next start, so the list does not grow with every
  // program ever started.
  std::erase_if(*started, [](const auto& watcher) { return watcher->Finished(); });
  return started->emplace_back(std::make_shared<TChildWatcher>(pid));
}

bool IsDocument(const std::string& file, const std::string& folder) {
  if (IsAddress(file)) return true;
  if (file.empty()) return false;
  std::string path = file[0] == '/' || folder.empty() ? file : folder + "/" + file;
  struct stat state {};
  if (::stat(path.c_str(), &state) != 0) return false;
  // A bare name that PATH knows is a program, even when a file of that name lies in folder.
  if (file.find('/') == std::string::npos && !FindProgram(file).empty()) return false;
  // A folder counts as a document whatever its execute bits, which there mean permission to enter.
  return !S_ISREG(state.st_mode) || ::access(path.c_str(), X_OK) != 0;
}

TProcessStart OpenDocument(const std::string& target, const std::string& program,
                           std::vector<std::string> arguments, const std::string& folder) {
  arguments.push_back(target);
  return StartProcess(program.empty() ? "xdg-open" : program, arguments, folder);
}

}  // namespace platform
