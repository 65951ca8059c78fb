#pragma once
#include <string>

// The spoken names of the Windows-1252 bytes: letters, digits, signs and accented capitals.
namespace tts {

// Spoken name of one byte, possibly empty.
const std::string& CharacterName(char c);

}  // namespace tts
