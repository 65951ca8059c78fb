#pragma once
// Whether a program is running, found among the processes of /proc.
#include <string_view>

namespace platform {

// True when a running process's executable has this file name or this whole path, or the
// process carries this name; letter case is ignored. A name ending in ".exe" also matches the
// program without that ending, its name on this system.
bool IsProcessRunning(std::string_view name);

}  // namespace platform
