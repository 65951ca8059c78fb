/*
 * Finds, reads and writes the suite's settings in profile files. A suite read picks the folder
 * anew, fetches the stored value, with the system folder's file as second source in legacy mode,
 * and then expands the path shorthands. Those expansions may read another setting, the suite's
 * program folder, in turn. Direct and plain reads go straight to the profile file and skip the
 * expansion.
 */
#include "console/settings.h"

#include <cstdlib>

#include "platform/environment.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/strings.h"

namespace console {

bool LegacySettings = false;

namespace {

constexpr std::size_t SettingBufferSize = 50000;
constexpr std::size_t DirectBufferSize = 80;

// A lone "/" is kept, so the root folder does not turn into an empty string.
std::string WithoutTrailingSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string UserSettingsFolder() {
  if (std::string overridden = platform::EnvironmentValue("AUDIRA_CONFIG"); !overridden.empty())
    return WithoutTrailingSlash(overridden);
  // A relative path here is ignored and the search goes on to HOME.
  if (std::string config = platform::EnvironmentValue("XDG_CONFIG_HOME"); !config.empty() && config[0] == '/')
    return WithoutTrailingSlash(config) + "/audira";
  return WithoutTrailingSlash(platform::EnvironmentValue("HOME")) + "/.config/audira";
}

std::string SettingsFilePath() { return FindSettingsFolder() + "/" + SettingsFileName; }

// A name with a slash is used as it is; "Audira.ini" alone becomes "/etc/audira/Audira.ini" unless
// the system folder is overridden.
std::string ResolveIniFile(std::string_view file) {
  if (file.find('/') != std::string_view::npos) return std::string(file);
  return SystemSettingsFolder() + "/" + std::string(file);
}

// The stored value of a key, with the legacy fallback but without shorthand expansion.
std::string ReadStoredSetting(std::string_view section, std::string_view key) {
  std::string value = ReadIniValue(section, key, "", SettingsFilePath());
  // The bare file name is what sends this second read to the system folder. An empty value counts
  // as missing.
  if (value.empty() && LegacySettings) value = ReadIniValue(section, key, "", SettingsFileName);
  return value;
}

std::string SuiteProgramFolder(const std::string& program_folder);

// Expands "@", "@@/" and (when expand_suite_folder) "@/". Each "@/" is expanded once, left to
// right; text put in by an expansion is not searched again, so a folder that itself contains
// "@/" cannot make the expansion run on for ever.
std::string ExpandShorthands(std::string value, const std::string& program_folder,
                             bool expand_suite_folder) {
  std::size_t from = 0;
  for (;;) {
    if (value == "@") return program_folder;
    // Looked for ahead of "@/", which is also contained in "@@/". Only the two signs are replaced
    // and the slash stays: "@@/x" becomes "/etc/audira/x" when that is the settings folder.
    if (std::size_t at = value.find("@@/", from); at != std::string::npos)
      value.replace(at, 2, FindSettingsFolder());
    if (!expand_suite_folder) return value;
    std::size_t at = value.find("@/", from);
    if (at == std::string::npos) return value;
    std::string suite_folder = SuiteProgramFolder(program_folder);
    value.replace(at, 1, suite_folder);
    // Goes on at the slash after the inserted folder: "@/a" with "/opt/s" gives "/opt/s/a" and
    // from = 6.
    from = at + suite_folder.size();
  }
}

// "PGMAUDIRA" expanded except for "@/"; the program's own folder when that is empty or still
// begins with '@'.
std::string SuiteProgramFolder(const std::string& program_folder) {
  // Passing false matters: expanding "@/" calls this function, so expanding it here as well could
  // recurse without end.
  std::string folder =
      ExpandShorthands(ReadStoredSetting("AUDIRA", "PGMAUDIRA"), program_folder, false);
  if (folder.empty() || folder[0] == '@') return program_folder;
  return folder;
}

}  // namespace

std::string SystemSettingsFolder() {
  if (std::string overridden = platform::EnvironmentValue("AUDIRA_SYSTEM"); !overridden.empty())
    return WithoutTrailingSlash(overridden);
  return "/etc/audira";
}

std::string FindSettingsFolder() {
  std::string folder = UserSettingsFolder();
  std::string system_folder = SystemSettingsFolder();
  // The system folder wins only if it has the file and the user folder does not. With neither
  // present the user folder is returned, so a first write goes there.
  if (!platform::FileExists(folder + "/" + SettingsFileName) &&
      platform::FileExists(system_folder + "/" + SettingsFileName))
    return system_folder;
  return folder;
}

std::string ReadSuiteSetting(std::string_view section, std::string_view key) {
  return ExpandShorthands(ReadStoredSetting(section, key), platform::ProgramFolder(), true);
}

std::string ReadSuiteSettingDefault(std::string_view section, std::string_view key,
                                    std::string_view default_value) {
  std::string value = ReadSuiteSetting(section, key);
  // The view points into value, so it is copied into a string of its own before returning.
  std::string_view kept = platform::Trim(value, platform::kControlsBlankAndDelete);
  if (!kept.empty()) return std::string(kept);
  WriteSuiteSetting(section, key, default_value);
  return std::string(default_value);
}

void WriteSuiteSetting(std::string_view section, std::string_view key, std::string_view value) {
  WriteIniValue(section, key, value, SettingsFilePath());
  // In legacy mode the system file is updated only if it already exists; this write never creates
  // it.
  if (LegacySettings && platform::FileExists(SystemSettingsFolder() + "/" + SettingsFileName))
    WriteIniValue(section, key, value, SettingsFileName);
}

std::string ReadIniValue(std::string_view section, std::string_view key,
                         std::string_view default_value, std::string_view file) {
  return platform::ReadProfileString(section, key, default_value, ResolveIniFile(file),
                                     SettingBufferSize);
}

void WriteIniValue(std::string_view section, std::string_view key, std::string_view value,
                   std::string_view file) {
  platform::WriteProfileString(section, key, value, ResolveIniFile(file));
}

std::string ReadDirectSetting(std::string_view section, std::string_view key,
                              std::string_view default_value) {
  return platform::ReadProfileString(section, key, default_value, SettingsFilePath(),
                                     DirectBufferSize);
}

}  // namespace console
