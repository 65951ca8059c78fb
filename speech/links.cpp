// Launching what opens a link or file. The started program runs on its own; it is watched only
// so that it is reaped when it ends.
#include "speech/links.h"

#include <filesystem>
#include <string>

#include "console/settings.h"
#include "platform/event_loop.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "speech/speak.h"
#include "speech/speak_control.h"

namespace speech {

namespace {

constexpr std::size_t kLongestTarget = 255;

// The three characters after the last dot of the file name; a dot in a folder name does not count.
std::string ExtensionOf(std::string_view target) {
  const std::string_view name = platform::FileNamePart(target);
  const std::size_t dot = name.rfind('.');
  return UpperCaseLatin(dot == std::string_view::npos ? name.substr(0, 3) : name.substr(dot + 1, 3));
}

// A program run on its own, or the opener of a document or address, which gets the target as
// its argument (no opener: xdg-open).
struct TLaunch {
  std::string program;
  bool opens_target;
};

TLaunch LaunchFor(const std::string& target, const std::string& folder) {
  if (platform::IsWebAddress(target)) return {console::ReadSuiteSetting("AUDIRA", "PROG.HTM"), true};
  const std::string extension = ExtensionOf(target);
  if (extension == "EXE" || extension == "COM") {
    if (target.starts_with('/')) return {target, false};
    return {folder + (folder.ends_with('/') ? "" : "/") + target, false};
  }
  return {console::ReadSuiteSetting("AUDIRA", "PROG." + extension), true};
}

}  // namespace

void OpenLinkOrFile(std::string_view target_text) {
  std::string target(target_text.substr(0, kLongestTarget));
  // A file name starting with '-' would reach the opener as an option.
  if (target.starts_with('-')) target.insert(0, "./");
  std::error_code error;
  const std::string folder = std::filesystem::current_path(error).string();
  const TLaunch launch = LaunchFor(target, folder);
  WaitWhileSpeaking();
  const platform::TProcessStart start =
      launch.opens_target ? platform::OpenDocument(target, launch.program, {}, folder)
                          : platform::StartProcess(launch.program, {}, folder);
  if (start.Pid > 0) platform::WatchStartedProgram(start.Pid);
  WaitWhileSpeaking();
}

}  // namespace speech
