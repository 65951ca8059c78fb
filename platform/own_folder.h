#pragma once
// A folder that files are written into by name, never through a symbolic link.
#include <string>
#include <string_view>

namespace platform {

// Makes the folder (and the folders above it) when missing; false when it cannot be made or
// something other than a real folder (a symbolic link, a file) stands at its path.
bool MakeRealFolder(const std::string& folder);

// Writes `bytes` as the file `name` of the real folder `folder`, replacing a regular file of that
// name; false when the folder or the name is a symbolic link, or the write fails.
bool WriteFileInFolder(const std::string& folder, const std::string& name, std::string_view bytes);

}  // namespace platform
