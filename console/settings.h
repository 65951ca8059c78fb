#pragma once
// The suite's settings file "Audira.ini": found on every use, read on every use (nothing is
// cached, other programs of the suite may change it at any time), with the path shorthands
// "@" (the program's folder), "@@/" (the settings folder) and "@/" (the suite's program folder).
//
// User folder: $AUDIRA_CONFIG, else $XDG_CONFIG_HOME/audira, else ~/.config/audira.
// System folder (the suite-wide file): $AUDIRA_SYSTEM, else /etc/audira.
#include <string>
#include <string_view>

namespace console {

inline constexpr const char* SettingsFileName = "Audira.ini";

// When true, values missing from the settings folder's file are also looked up in the system
// folder's file, and written values go to both files.
extern bool LegacySettings;

// The user folder, or the system folder when only that one holds a settings file. No trailing '/'.
std::string FindSettingsFolder();
// The system folder, no trailing '/'.
std::string SystemSettingsFolder();

// The value with the path shorthands expanded; empty when the key is missing or empty.
std::string ReadSuiteSetting(std::string_view section, std::string_view key);
// The value without surrounding blanks and control characters; when that is empty, the default,
// which is then written to the settings file.
std::string ReadSuiteSettingDefault(std::string_view section, std::string_view key,
                                    std::string_view default_value);
void WriteSuiteSetting(std::string_view section, std::string_view key, std::string_view value);

// The plain profile-file read (values up to 49 999 characters) and write. A file name without
// a folder names a file of the system folder.
std::string ReadIniValue(std::string_view section, std::string_view key,
                         std::string_view default_value, std::string_view file);
void WriteIniValue(std::string_view section, std::string_view key, std::string_view value,
                   std::string_view file);

// A plain read of the settings folder's file: no shorthands, no legacy fallback, values cut to
// 79 characters. For the keys the display, diphone and audio code read directly.
std::string ReadDirectSetting(std::string_view section, std::string_view key,
                              std::string_view default_value = {});

}  // namespace console
