/*
 * Copies text to the desktop's clipboard and reads it back by running wl-copy, wl-paste or xclip
 * as a child process. Both directions choose a command, have Start connect it through pipes, move
 * the text, close the pipes and leave it to Finish to reap the child and judge its exit status. A
 * missing tool or a failure yields false or nothing. Base64 stands apart and starts no process.
 */
#include "platform/clipboard.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {

// Limits the wait for a tool to exit and each single wait for pasted output, not a paste as a
// whole.
constexpr int kToolTimeoutMs = 2000;

bool InPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string folders = path;
  size_t start = 0;
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    std::string candidate = folders.substr(start, end - start) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

bool HaveEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// The Wayland tool is preferred, as such a session often sets DISPLAY as well. An empty result
// means no usable tool.
std::vector<std::string> CopyCommand() {
  if (HaveEnv("WAYLAND_DISPLAY") && InPath("wl-copy")) return {"wl-copy"};
  if (HaveEnv("DISPLAY") && InPath("xclip")) return {"xclip", "-selection", "clipboard", "-in"};
  return {};
}

std::vector<std::string> PasteCommand() {
  if (HaveEnv("WAYLAND_DISPLAY") && InPath("wl-paste")) return {"wl-paste", "--no-newline"};
  if (HaveEnv("DISPLAY") && InPath("xclip")) return {"xclip", "-selection", "clipboard", "-out"};
  return {};
}

// Starts argv with its stdin and stdout on pipes (either may be unused); returns the pid.
pid_t Start(const std::vector<std::string>& argv, int& to_child, int& from_child) {
  int in_pipe[2], out_pipe[2];
  // O_CLOEXEC closes the original descriptors at exec, while the copies made by dup2 stay open.
  // Otherwise the child would hold the writing end of its own stdin and never see its end.
  if (pipe2(in_pipe, O_CLOEXEC) != 0) return -1;
  if (pipe2(out_pipe, O_CLOEXEC) != 0) {
    close(in_pipe[0]);
    close(in_pipe[1]);
    return -1;
  }
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in_pipe[0], 0);
    dup2(out_pipe[1], 1);
    int null_fd = open("/dev/null", O_WRONLY);
    if (null_fd >= 0) dup2(null_fd, 2);
    execvp(args[0], args.data());
    // Reached only when exec failed; Finish takes the 127 as failure.
    _exit(127);
  }
  close(in_pipe[0]);
  // The parent's copy of the writing end must go, or the paste loop would never read end of file.
  close(out_pipe[1]);
  if (pid < 0) {
    close(in_pipe[1]);
    close(out_pipe[0]);
    return -1;
  }
  to_child = in_pipe[1];
  from_child = out_pipe[0];
  return pid;
}

bool Finish(pid_t pid) {
  int status = 0;
  // 200 checks 10 ms apart make the two seconds. After that the child is killed and waited for, so
  // no zombie remains.
  for (int waited = 0; waited < kToolTimeoutMs; waited += 10) {
    pid_t result = waitpid(pid, &status, WNOHANG);
    if (result == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (result < 0) return false;
    usleep(10000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return false;
}

}  // namespace

bool CopyToDesktopClipboard(const std::string& text) {
  std::vector<std::string> command = CopyCommand();
  if (command.empty()) return false;
  int to_child = -1, from_child = -1;
  // A closed pipe must not end the program with SIGPIPE.
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);
  pid_t pid = Start(command, to_child, from_child);
  bool ok = pid > 0;
  if (ok) {
    size_t done = 0;
    while (done < text.size()) {
      ssize_t n = write(to_child, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    // Closing the pipe ends the tool's input; it must happen before Finish, or a tool reading to
    // the end would wait until killed.
    close(to_child);
    close(from_child);
    // wl-copy and xclip stay in the background to serve the selection; their first process
    // returns once the text is taken.
    ok = Finish(pid) && done == text.size();
  }
  sigaction(SIGPIPE, &previous, nullptr);
  return ok;
}

std::optional<std::string> PasteFromDesktopClipboard() {
  std::vector<std::string> command = PasteCommand();
  if (command.empty()) return std::nullopt;
  int to_child = -1, from_child = -1;
  pid_t pid = Start(command, to_child, from_child);
  if (pid <= 0) return std::nullopt;
  close(to_child);
  std::string text;
  char buffer[4096];
  for (;;) {
    pollfd fd{from_child, POLLIN, 0};
    // A timeout or poll error ends the reading; Finish then decides whether the text counts.
    if (poll(&fd, 1, kToolTimeoutMs) <= 0) break;
    ssize_t n = read(from_child, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  close(from_child);
  if (!Finish(pid)) return std::nullopt;
  return text;
}

// Three bytes give four digits; a shorter rest is padded with =. Hi is 0x4869, shifted to
// 0x486900, whose digits 18, 6 and 36 give SGk=.
std::string Base64(const std::string& bytes) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                 (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
    out += kDigits[v >> 18];
    out += kDigits[(v >> 12) & 63];
    out += kDigits[(v >> 6) & 63];
    out += kDigits[v & 63];
  }
  size_t rest = bytes.size() - i;
  if (rest > 0) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kDigits[v >> 18];
    out += kDigits[(v >> 12) & 63];
    out += rest == 2 ? kDigits[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

}  // namespace platform
