#pragma once
// A copy of a file that is only going to be read.
#include <string>

namespace platform {

// Makes `to` a second name of the file at `from` (a symbolic link is followed) where both lie on
// one file system, and a copy of it elsewhere; what `to` named before is replaced. The content
// is shared when linked, so `to` must only be read. False when neither can be made.
bool LinkOrCopyFile(const std::string& from, const std::string& to);

}  // namespace platform
