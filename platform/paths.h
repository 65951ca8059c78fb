#pragma once
// Where the program and its data live, and relative paths that could leave their folder.
#include <string>
#include <string_view>

namespace platform {

// Folder of the running program's file, without a trailing '/'.
std::string ProgramFolder();

// The suite's data folder: $AUDIRA_DATA when set, else <program folder>/../share/audira
// (the same in the build tree and after installation).
std::string SuiteDataFolder();

// True when a step of the relative path, between slashes or backslashes, is "..": the path
// could climb out of the folder it is taken in.
bool HasParentStep(std::string_view path);

}  // namespace platform
