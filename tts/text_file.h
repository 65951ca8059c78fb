#pragma once
#include <string>
#include <vector>

// Reading the front end's data files: plain Windows-1252 text, one entry per line.
namespace tts {

// All lines of the file without their line ends ("\n" or "\r\n"); false when it cannot be read.
bool ReadTextLines(const std::string& path, std::vector<std::string>& lines);

}  // namespace tts
