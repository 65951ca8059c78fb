#pragma once
// The command line's own options, read before the run: help, version and "--". Whatever is left
// are the run's parameters (the book and the output file).
#include <string>
#include <vector>

namespace book {

// Status of a command line with an unknown option.
inline constexpr int ExitBadOption = 2;

struct CommandLine {
  bool answered = false;  // help or version printed, or an option refused: end with exit_status
  int exit_status = 0;
  bool talking_book = false;  // --falado: the talking book too
  std::string talking_forms;  // --formatos LISTA: its forms, checked; empty for the settings'
  std::vector<std::string> parameters;
};

// Reads the arguments (without the program name). "--help"/"-h" print the usage and "--version"
// the version to stdout; "--falado" asks for the talking book too, "--formatos LISTA" for it in the
// forms listed (an unknown form is refused with ExitBadOption); "--" makes every later argument a parameter; any other argument beginning
// with '-' (a lone "-" excepted) is refused on stderr with ExitBadOption.
CommandLine ReadCommandLine(const std::vector<std::string>& arguments);

}  // namespace book
