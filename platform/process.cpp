#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {

namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat state {};
  return ::stat(path.c_str(), &state) == 0 && S_ISREG(state.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

// In the child between fork and exec only async-signal-safe calls are made.
[[noreturn]] void ExecChild(const char* path, char* const* argv, const char* folder, int report_fd) {
  sigset_t all;
  sigemptyset(&all);
  sigprocmask(SIG_SETMASK, &all, nullptr);
  for (int signal_number = 1; signal_number < NSIG; ++signal_number)
    if (signal_number != SIGKILL && signal_number != SIGSTOP) ::signal(signal_number, SIG_DFL);
  ::setsid();
  int error = 0;
  if (*folder != '\0' && ::chdir(folder) != 0) error = errno;
  // The report pipe moves above the standard streams; everything else inherited is closed.
  int report = ::fcntl(report_fd, F_DUPFD_CLOEXEC, 3);
  if (report < 0) report = report_fd;
  if (error == 0) {
    int null_fd = ::open("/dev/null", O_RDWR);
    if (null_fd >= 0) {
      ::dup2(null_fd, 0);
      ::dup2(null_fd, 1);
      ::dup2(null_fd, 2);
    }
    if (report > 3) ::close_range(3, static_cast<unsigned>(report) - 1, 0);
    ::close_range(static_cast<unsigned>(report) + 1, ~0U, 0);
    ::execv(path, argv);
    error = errno;
  }
  while (::write(report, &error, sizeof error) < 0 && errno == EINTR) {
  }
  ::_exit(127);
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view text) {
  std::vector<std::string> arguments;
  std::string current;
  bool in_argument = false, quoted = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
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
  if (name.find('/') != std::string::npos) return name;
  const char* path_variable = std::getenv("PATH");
  std::string_view path = path_variable ? path_variable : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    std::size_t colon = path.find(':');
    std::string folder(path.substr(0, colon));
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
  strings.push_back(program);
  strings.insert(strings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& text : strings) argv.push_back(text.data());
  argv.push_back(nullptr);

  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return {-1, errno};
  pid_t pid = ::fork();
  if (pid < 0) {
    int error = errno;
    ::close(report[0]);
    ::close(report[1]);
    return {-1, error};
  }
  if (pid == 0) {
    ::close(report[0]);
    ExecChild(path.c_str(), argv.data(), folder.c_str(), report[1]);
  }
  ::close(report[1]);
  int error = 0;
  ssize_t got;
  do {
    got = ::read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  if (got == static_cast<ssize_t>(sizeof error)) {
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return {-1, error};
  }
  return {pid, 0};
}

int ExitStatusOf(int wait_status) {
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return WEXITSTATUS(wait_status);
}

bool IsAddress(std::string_view target) {
  for (std::string_view prefix : {"http://", "https://", "ftp://", "file://", "mailto:", "www."})
    if (target.starts_with(prefix)) return true;
  return false;
}

bool IsDocument(const std::string& file, const std::string& folder) {
  if (IsAddress(file)) return true;
  if (file.empty()) return false;
  std::string path = file[0] == '/' || folder.empty() ? file : folder + "/" + file;
  struct stat state {};
  if (::stat(path.c_str(), &state) != 0) return false;
  if (file.find('/') == std::string::npos && !FindProgram(file).empty()) return false;
  return !S_ISREG(state.st_mode) || ::access(path.c_str(), X_OK) != 0;
}

TProcessStart OpenDocument(const std::string& target, const std::string& program,
                           std::vector<std::string> arguments, const std::string& folder) {
  arguments.push_back(target);
  return StartProcess(program.empty() ? "xdg-open" : program, arguments, folder);
}

}  // namespace platform
