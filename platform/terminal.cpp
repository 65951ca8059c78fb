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

// Windows-1252 0x80..0x9F as Unicode code points; 0 where the code page has no character.
constexpr std::uint16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void RestoreOnFatalSignal(int signal_number) {
  RestoreTerminal();
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

void InstallExitHooks() {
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
  raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~OPOST;
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~(CSIZE | PARENB);
  raw.c_cflag |= CS8;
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
  size_t length = restore.size() < kRestoreCapacity ? restore.size() : kRestoreCapacity;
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
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  tcsetattr(terminal_in_fd, TCSAFLUSH, &saved_termios);
}

bool TerminalActive() { return terminal_active != 0; }

bool TerminalSize(int fd, int& columns, int& rows) {
  winsize size{};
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

void AppendCp1252AsUtf8(std::string& out, unsigned char byte) {
  std::uint32_t code = byte;
  if (byte >= 0x80 && byte < 0xA0) code = kHighControls[byte - 0x80];
  if (code == 0) code = '?';
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) AppendCp1252AsUtf8(out, static_cast<unsigned char>(c));
  return out;
}

std::string Utf8ToCp1252(std::string_view text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    std::uint32_t code;
    size_t length;
    if (lead < 0x80) { code = lead; length = 1; }
    else if ((lead & 0xE0) == 0xC0) { code = lead & 0x1F; length = 2; }
    else if ((lead & 0xF0) == 0xE0) { code = lead & 0x0F; length = 3; }
    else if ((lead & 0xF8) == 0xF0) { code = lead & 0x07; length = 4; }
    else { out += '?'; ++i; continue; }
    bool complete = i + length <= text.size();
    for (size_t k = 1; complete && k < length; ++k) {
      unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) complete = false;
      else code = (code << 6) | (next & 0x3F);
    }
    if (!complete) { out += '?'; ++i; continue; }
    i += length;
    char byte = '?';
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
      byte = static_cast<char>(code);
    } else {
      for (int k = 0; k < 32; ++k)
        if (kHighControls[k] == code && code != 0) byte = static_cast<char>(0x80 + k);
    }
    out += byte;
  }
  return out;
}

}  // namespace platform
