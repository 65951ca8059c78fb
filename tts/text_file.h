#pragma once
#include <string>
#include <string_view>
#include <vector>

// Reading the front end's data files: plain Windows-1252 text, one entry per line.
namespace tts {

// All lines of the file without their line ends ("\n" or "\r\n"); false when it cannot be read.
bool ReadTextLines(const std::string& path, std::vector<std::string>& lines);

// The text without leading and trailing blanks and tabs.
std::string Trim(std::string_view text);

}  // namespace tts
