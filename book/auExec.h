#pragma once
// Starting outside programs (programs named in a field, documents, addresses) and waiting until they are
// done: the program is started with an argument vector, never through a shell, and watched by the
// event loop. "The console lost the foreground" means the started program is running; "it has
// the foreground again" means that program has ended.
#include <string>
#include <string_view>

namespace book {

// Show modes of the callers. A started program never shares the terminal, so on a terminal they
// all behave alike.
inline constexpr int SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWMINIMIZED = 2;

// Results of 32 or less: the program was not started.
inline constexpr int RunOutOfResources = 0, RunFileNotFound = 2, RunPathNotFound = 3,
                     RunAccessDenied = 5, RunBadFormat = 11, RunNoAssociation = 31,
                     RunStarted = 42;

// A quoted command's tail after its closing quote goes in front of the parameters.
struct TSplitCommand {
  std::string Command, Parameters;
};
TSplitCommand SplitQuotedCommand(std::string_view command, std::string_view parameters);

// Starts command (quotes removed) with the parameters split into arguments, in folder (empty: the
// current folder). A document or address opens with the program named by the setting
// "PROG." + its extension ("PROG.HTM" for addresses) of section "AUDIRA", else with xdg-open.
// Returns RunStarted, or one of the failure codes (32 or less).
int RunProgram(std::string_view command, std::string_view folder, std::string_view parameters,
               int show_mode);

// Returns as soon as the program started last is running, or after 50 polls of 100 ms.
void WaitWhileForeground();
// WaitWhileForeground, then waits without limit until that program has ended, then pauses for
// the setting "TEMPOESPERAPROGVOLTAR" of section "AUDIRA".
void WaitForReturn();
// That pause in milliseconds: the setting when it is a whole number from 0 to 1000, else 1000.
int ReturnPauseMilliseconds();

// The exit status of the program started last: its exit code (0-255), 128 + the signal number
// when a signal ended it, -1 while it runs or when nothing was started.
int LastProgramExitStatus();

}  // namespace book
