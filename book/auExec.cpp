/*
 * Starts outside programs, documents and addresses, and lets callers wait for them while the event
 * loop keeps running. RunProgram splits the command, then either starts it directly or hands it to
 * Open, which looks up an opener. A successful start leaves its watcher in LastChild, the state
 * shared by the waits and by LastProgramExitStatus, so these concern the latest RunProgram call.
 */
#include "book/auExec.h"

#include <cerrno>
#include <optional>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "console/message_pump.h"
#include "console/settings.h"
#include "platform/event_loop.h"
#include "platform/process.h"
#include "platform/strings.h"

namespace book {

namespace {

// Command, parameters and folder are each cut to this many bytes, not refused.
constexpr std::size_t LongestText = 8191;
// Counts the opening quote, so at most 998 characters may stand between the quotes; with more, the
// command is left unsplit.
constexpr std::size_t LongestQuotedPiece = 999;
constexpr int PollMilliseconds = 100;
constexpr int ForegroundPolls = 50;
constexpr int DefaultReturnPause = 1000;

// The program started last, for the waits on it; every started program stays watched until it
// ends (platform::WatchStartedProgram). Never destroyed, as the watchers are not.
std::shared_ptr<platform::TChildWatcher>& LastChild() {
  static auto* last = new std::shared_ptr<platform::TChildWatcher>;
  return *last;
}

std::string_view TrimBlanks(std::string_view text) { return platform::Trim(text, platform::kBlankAndTab); }

// Removes a single enclosing pair of quotes. The length test keeps a lone quote from counting as
// both ends.
std::string_view Unquoted(std::string_view command) {
  if (command.size() >= 2 && command.front() == '"' && command.back() == '"')
    return command.substr(1, command.size() - 2);
  return command;
}

// Turns an errno value into a result code. Errors not listed, such as ENOMEM, become
// RunOutOfResources, which is 0, so zero means failure here.
int FailureOf(int error) {
  switch (error) {
    case ENOENT: case ENOTDIR: case ENAMETOOLONG: return RunFileNotFound;
    case EACCES: case EPERM: return RunAccessDenied;
    case ENOEXEC: return RunBadFormat;
    default: return RunOutOfResources;
  }
}

// The extension naming a document's opener in the settings: "HTM" for addresses.
std::string OpenerExtension(const std::string& target) {
  if (platform::IsAddress(target)) return "HTM";
  // Taking the file name first keeps a dot in a folder from counting: "/a.b/readme" has no
  // extension, while "/a.b/notes.tar.gz" gives "GZ".
  std::string name = std::filesystem::path(target).filename().string();
  std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? "" : platform::AsciiUpper(std::string_view(name).substr(dot + 1));
}

// The opener setting is read like a command: the whole value names the program unless it begins
// with a quoted program followed by its own parameters.
platform::TProcessStart Open(const std::string& target, const std::string& folder, int& failure) {
  std::string opener = console::ReadSuiteSetting("AUDIRA", "PROG." + OpenerExtension(target));
  TSplitCommand split = SplitQuotedCommand(opener, "");
  std::string program(Unquoted(split.Command));
  platform::TProcessStart start = platform::OpenDocument(
      target, program, platform::SplitCommandLine(split.Parameters), folder);
  // With no opener set, ENOENT is reported as a missing association; with one set, it means that
  // the named program was not found.
  if (start.Pid < 0)
    failure = program.empty() && start.Error == ENOENT ? RunNoAssociation : FailureOf(start.Error);
  return start;
}

bool ChildStarted() { return LastChild() != nullptr; }
// Nothing started counts as ended, so WaitForReturn cannot wait forever after a failed start.
bool ChildEnded() { return !LastChild() || LastChild()->Finished(); }

// Pause that ends early once done() holds; the event loop wakes it when the child ends.
void PauseUntil(int milliseconds, const std::function<bool()>& done) {
  auto deadline = platform::Clock::now() + std::chrono::milliseconds(milliseconds);
  while (!done()) {
    auto now = platform::Clock::now();
    if (now >= deadline) break;
    // Rounded up because a remainder of 0.4 ms cut to 0 would make the loop spin until the
    // deadline.
    platform::HandleEvents(static_cast<int>(
        std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count()));
  }
  console::PumpMessages();
}

}  // namespace

// The quotes stay on Command for the caller to remove: "my ed" -n with parameters a.txt gives "my
// ed" and -n a.txt. An unquoted command is kept whole, blanks included, so edit -n names one
// program.
TSplitCommand SplitQuotedCommand(std::string_view command, std::string_view parameters) {
  command = TrimBlanks(command);
  if (command.empty() || command.front() != '"') return {std::string(command), std::string(parameters)};
  std::size_t closing = command.find('"', 1);
  if (closing == std::string_view::npos || closing > LongestQuotedPiece)
    return {std::string(command), std::string(parameters)};
  std::string_view tail = TrimBlanks(command.substr(closing + 1));
  TSplitCommand split{std::string(command.substr(0, closing + 1)), std::string(parameters)};
  if (!tail.empty()) split.Parameters = std::string(tail) + " " + std::string(parameters);
  return split;
}

int RunProgram(std::string_view command, std::string_view folder, std::string_view parameters,
               int show_mode) {
  std::shared_ptr<platform::TChildWatcher>& last_child = LastChild();
  // Cleared before any check, so that after a failed start the waits and the exit status do not
  // refer to the previous program.
  last_child.reset();

  TSplitCommand split =
      SplitQuotedCommand(command.substr(0, LongestText), parameters.substr(0, LongestText));
  std::string program(Unquoted(split.Command));
  std::string work_folder(folder.substr(0, LongestText));
  std::error_code error;
  // The error_code overload does not throw; a folder that cannot be examined is treated like a
  // missing one.
  if (!work_folder.empty() && !std::filesystem::is_directory(work_folder, error))
    return RunPathNotFound;

  int failure = RunFileNotFound;
  platform::TProcessStart start;
  if (program.empty()) {
    // No program, only parameters (an address whose opener is not set): open the parameters.
    std::string target(Unquoted(TrimBlanks(split.Parameters)));
    if (target.empty()) return RunFileNotFound;
    start = Open(target, work_folder, failure);
  } else if (platform::IsDocument(program, work_folder)) {
    start = Open(program, work_folder, failure);
  } else {
    start = platform::StartProcess(program, platform::SplitCommandLine(split.Parameters), work_folder);
    if (start.Pid < 0) failure = FailureOf(start.Error);
  }
  if (start.Pid < 0) return failure;
  last_child = platform::WatchStartedProgram(start.Pid);
  return RunStarted;
}

// Returns at once after a successful RunProgram. After a failed one it lasts the full 50 x 100 ms
// = 5 s, unless an event handled meanwhile starts a program.
void WaitWhileForeground() {
  for (int poll = 0; poll < ForegroundPolls && !ChildStarted(); ++poll)
    PauseUntil(PollMilliseconds, ChildStarted);
}

void WaitForReturn() {
  WaitWhileForeground();
  while (!ChildEnded()) PauseUntil(PollMilliseconds, ChildEnded);
  // ReturnPauseMilliseconds stays within 0 to 1000, so the narrowing loses nothing.
  console::Pause(static_cast<std::uint16_t>(ReturnPauseMilliseconds()));
}

int ReturnPauseMilliseconds() {
  std::optional<int> value =
      platform::ParseWholeNumber(console::ReadSuiteSetting("AUDIRA", "TEMPOESPERAPROGVOLTAR"));
  if (!value || *value < 0 || *value > 1000) return DefaultReturnPause;
  return *value;
}

int LastProgramExitStatus() {
  const auto& last_child = LastChild();
  // The wait status is read only once the child has finished; until then -1 stands apart from
  // every real exit code.
  if (!last_child || !last_child->Finished()) return -1;
  return platform::ExitStatusOf(last_child->WaitStatus());
}

}  // namespace book
