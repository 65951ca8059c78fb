#pragma once
#include <string>
#include <vector>

// Reading plain text data files (the front end's, the voice's and the voice tools'): Windows-1252 text,
// one entry per line.
namespace tts {

// All lines of the file without their line ends ("\n" or "\r\n"); false when it cannot be read.
bool ReadTextLines(const std::string& path, std::vector<std::string>& lines);

}  // namespace tts
