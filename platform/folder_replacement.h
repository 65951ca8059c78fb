#pragma once
// A folder of files that takes another's place only once it is complete: it is made under a fresh
// name beside the folder it replaces, filled, and then exchanged with it in one step, so that the
// folder's name always holds either the old whole folder or the new one.
#include <string>
#include <vector>

namespace platform {

// Makes a new folder "<target>.parcial-XXXXXX" (readable by its owner only until it is put in
// place); empty when it cannot be made.
std::string MakeFolderBeside(const std::string& target);
// Removes the folders "<target>.parcial-XXXXXX" that a run killed before it could clean up left.
void RemoveFoldersLeftBeside(const std::string& target);
// Puts folder `from` in the place of `to`, removing what `to` held; false (both left as they
// were) when that fails.
bool PutFolderInPlace(const std::string& from, const std::string& to);
// Removes a folder and everything in it; nothing happens when it is not there.
void RemoveFolder(const std::string& folder);
// The names of the regular files in a folder, sorted.
std::vector<std::string> FilesIn(const std::string& folder);

}  // namespace platform
