#pragma once
// The command line's own options, read before the run: help, version and "--". Whatever is left
// are the run's parameters (the book and the output file).
#include <string>
#include <vector>

namespace book {

// Status of a command line with an unknown option.
inline constexpr int ExitBadOption = 2;

struct TCommandLine {
  bool Answered = false;  // help or version printed, or an option refused: end with ExitStatus
  int ExitStatus = 0;
  bool TalkingBook = false;  // --falado: the talking book too
  std::string TalkingForms;  // --formatos LISTA: its forms, checked; empty for the settings'
  std::vector<std::string> Parameters;
};

// Reads the arguments (without the program name). "--help"/"-h" print the usage and "--version"
// the version to stdout; "--falado" asks for the talking book too, "--formatos LISTA" for it in the
// forms listed (an unknown form is refused with ExitBadOption); "--" makes every later argument a parameter; any other argument beginning
// with '-' (a lone "-" excepted) is refused on stderr with ExitBadOption.
TCommandLine ReadCommandLine(const std::vector<std::string>& arguments);

}  // namespace book
