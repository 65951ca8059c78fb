#pragma once
// The user's terminal: raw mode, the sequences that set it up for a full-screen program and
// put it back, its size, and writing bytes to it. The terminal is restored on every way out:
// RestoreTerminal, exit(), and fatal signals (the handler restores and re-raises).
#include <string_view>

namespace platform {

bool IsTerminal(int fd);

// Switches fd to raw input (no echo, no line editing, no signals from keys, no output
// processing) and writes setup; remembers the old settings and restore, which RestoreTerminal
// writes before putting the old settings back. Returns false when fd is no terminal.
bool EnterTerminalMode(int in_fd, int out_fd, std::string_view setup, std::string_view restore);
// Replaces the bytes written on restore (e.g. when keyboard modes were pushed later).
void SetTerminalRestoreSequence(std::string_view restore);
// Idempotent; also safe from a signal handler.
void RestoreTerminal();

// Columns and rows of the terminal on fd; false when unknown.
bool TerminalSize(int fd, int& columns, int& rows);

// Writes all bytes (retrying on EINTR and short writes); false on error.
bool WriteAll(int fd, std::string_view bytes);
// Reads what is available without blocking: the count, 0 at end of input, -1 when nothing is
// there now (or on error other than end of input).
int ReadAvailable(int fd, char* buffer, int capacity);
// Whether fd is open at all.
bool FdIsOpen(int fd);

}  // namespace platform
