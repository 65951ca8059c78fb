#pragma once
// Starting other programs: always with an argument vector (spawned directly, never through a shell),
// detached from the terminal (own session, standard streams on /dev/null) so that they can neither
// draw over the console screen nor read its keys.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class TChildWatcher;

// The outcome of a start: the child's process id, or -1 and the errno that prevented it (from
// spawning, from changing to the working folder, or from exec).
struct TProcessStart {
  int Pid = -1;
  int Error = 0;
};

// Splits a parameter text into arguments as a command line is split: blanks separate them,
// double quotes group blanks into one argument (and are removed); "" is an empty argument.
std::vector<std::string> SplitCommandLine(std::string_view text);

// The executable file a program name stands for: a name with a '/' as it is, a bare name found
// in $PATH; empty when there is none.
std::string FindProgram(const std::string& name);

// Starts program (see FindProgram) with the arguments, in folder (empty: the current one). The
// start has succeeded only once exec has: a missing program or folder is reported here, not as
// an exit status.
TProcessStart StartProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& folder);

// The exit status of a wait status (as from waitpid): the exit code, or 128 + the signal number
// when a signal ended the process.
int ExitStatusOf(int wait_status);

// True for a web address: "http://", "https://" or "www." (small letters) at the start.
bool IsWebAddress(std::string_view target);
// True for what an opener takes as an address: a web address, or "ftp://", "file://", "mailto:".
bool IsAddress(std::string_view target);

// Watches a started program until it ends, so that it is reaped, together with every other
// program started and still running; the caller may keep the watcher to wait for this one.
std::shared_ptr<TChildWatcher> WatchStartedProgram(int pid);

// True when file names something to be opened rather than run: an address, or an existing file
// (looked up in folder when relative) without execute permission.
bool IsDocument(const std::string& file, const std::string& folder);

// Opens a document or address with program and its arguments when program is not empty, else with
// xdg-open. The target is the last argument.
TProcessStart OpenDocument(const std::string& target, const std::string& program,
                           std::vector<std::string> arguments, const std::string& folder);

}  // namespace platform
