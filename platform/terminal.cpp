/*
 * Switches a terminal to raw mode and puts the old settings back. EnterTerminalMode keeps the
 * settings, both descriptors and the restore bytes in static storage, and RestoreTerminal reads
 * them there whether it is called directly, by exit() or by the fatal-signal handler.
 * terminal_active links the two: it is set once raw mode is on, and RestoreTerminal clears it
 * before doing anything else, so a second call returns at once.
 */
#include "platform/terminal.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// Kept in plain static storage so that a fatal-signal handler can restore without allocating.
constexpr size_t kRestoreCapacity = 512;
char restore_bytes[kRestoreCapacity];
volatile size_t restore_length = 0;
termios saved_termios;
int terminal_in_fd = -1;
int terminal_out_fd = -1;
volatile sig_atomic_t terminal_active = 0;
bool exit_hooks_installed = false;

const int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT, SIGTRAP, SIGSYS};

void RestoreOnFatalSignal(int signal_number) {
  RestoreTerminal();
  // Raising the signal again under its default action makes the process still end by that signal,
  // so its parent sees the real cause.
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

void InstallExitHooks() {
  // Entering terminal mode again must not register RestoreTerminal with atexit a second time.
  if (exit_hooks_installed) return;
  exit_hooks_installed = true;
  std::atexit(RestoreTerminal);
  for (int signal_number : kFatalSignals) {
    struct sigaction action {};
    action.sa_handler = RestoreOnFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace

bool IsTerminal(int fd) { return isatty(fd) == 1; }

bool FdIsOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }

bool EnterTerminalMode(int in_fd, int out_fd, std::string_view setup, std::string_view restore) {
  if (!IsTerminal(in_fd) || !IsTerminal(out_fd)) return false;
  termios original;
  if (tcgetattr(in_fd, &original) != 0) return false;
  termios raw = original;
  // Without ICRNL the Enter key arrives as byte 13 rather than 10, and without IXON Ctrl+S and
  // Ctrl+Q arrive as input.
  raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~OPOST;
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  // On a blocking descriptor, read() waits for one byte and then returns with no timer.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;

  saved_termios = original;
  terminal_in_fd = in_fd;
  terminal_out_fd = out_fd;
  SetTerminalRestoreSequence(restore);
  InstallExitHooks();
  if (tcsetattr(in_fd, TCSAFLUSH, &raw) != 0) return false;
  terminal_active = 1;
  WriteAll(out_fd, setup);
  return true;
}

void SetTerminalRestoreSequence(std::string_view restore) {
  // A longer sequence is cut: of 600 bytes the first 512 are kept.
  size_t length = restore.size() < kRestoreCapacity ? restore.size() : kRestoreCapacity;
  // While the bytes are replaced the length is zero, so a handler that interrupts the copy finds
  // nothing to write.
  restore_length = 0;
  std::memcpy(restore_bytes, restore.data(), length);
  restore_length = length;
}

void RestoreTerminal() {
  if (!terminal_active) return;
  terminal_active = 0;
  size_t done = 0;
  while (done < restore_length) {
    ssize_t n = write(terminal_out_fd, restore_bytes + done, restore_length - done);
    if (n < 0 && errno == EINTR) continue;
    // A failed write ends only the output; the saved settings are still put back below.
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  tcsetattr(terminal_in_fd, TCSAFLUSH, &saved_termios);
}


bool TerminalSize(int fd, int& columns, int& rows) {
  winsize size{};
  // A terminal reporting zero columns or rows counts as unknown, and the caller's variables keep
  // their values.
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return false;
  columns = size.ws_col;
  rows = size.ws_row;
  return true;
}

bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      // A non-blocking descriptor that is full: wait until it drains.
      usleep(1000);
      continue;
    }
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

int ReadAvailable(int fd, char* buffer, int capacity) {
  for (;;) {
    ssize_t n = read(fd, buffer, static_cast<size_t>(capacity));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    return static_cast<int>(n);
  }
}

}  // namespace platform
