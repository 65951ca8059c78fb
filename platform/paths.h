#pragma once
#include <string>

namespace platform {

// Folder of the running program's file, without a trailing '/'.
std::string ProgramFolder();

// The suite's data folder: $AUDIRA_DATA when set, else <program folder>/../share/audira
// (the same in the build tree and after installation).
std::string SuiteDataFolder();

}  // namespace platform
