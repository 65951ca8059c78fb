#pragma once
// Putting a finished file in the place of another in one step.
#include <string>

namespace platform {

// Moves the file at `from` to `to`, replacing the file there, so that `to` always names either
// the old or the new file. An existing regular file is exchanged with the new one and then
// deleted: ext4 answers a rename over an existing file by allocating all of the new file's
// blocks at once, work that an exchange leaves to the background writeback. False (and `from`
// left as it was) when the move fails, for instance when `to` is a folder.
bool MoveIntoPlace(const std::string& from, const std::string& to);

}  // namespace platform
