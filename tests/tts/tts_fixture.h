#pragma once
// Helpers of the front end's tests: Windows-1252 text from UTF-8 literals and small data files.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/cp1252.h"

inline std::string W(const char* utf8) { return platform::Utf8ToCp1252(utf8); }

// Writes a file (UTF-8 text stored as Windows-1252) in a folder of its own and returns its path.
inline std::string WriteDataFile(const std::string& name, const std::string& utf8Text) {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "tts_tests_XXXXXX").string();
    return std::string(mkdtemp(pattern.data()));
  }();
  std::string path = folder + "/" + name;
  std::ofstream(path, std::ios::binary) << W(utf8Text.c_str());
  return path;
}
