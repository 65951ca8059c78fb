#pragma once
// Where the program and its data live, and the small operations on paths that several folders
// share.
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

// What follows the last '/' of the path (all of it without one).
std::string_view FileNamePart(std::string_view path);
// The folder part of a path, up to and including its last '/'; empty without one.
std::string FolderOf(std::string_view path);
// The folder with a '/' at its end; an empty folder stays empty.
std::string WithSlash(std::string folder);
// A regular file, or a link to one, is at the path.
bool FileExists(const std::string& path);

}  // namespace platform
