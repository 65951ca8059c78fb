#pragma once
// Checks of the built-in voice as the program would play it, from the suite data folder.
#include <ostream>
#include <string>

namespace voz {

// Transcribes every word of a UTF-8 word list and plays it into nowhere; reports each unit the
// player could not find (with a word that needs it). 0 when none is missing, 1 when some are,
// 2 when the voice cannot start.
int CheckWordList(const std::string& word_list, std::ostream& report);
// Speaks a UTF-8 text with the built-in voice into an 8-bit 11025 Hz WAVE file.
int SpeakToFile(const std::string& text_file, const std::string& wave_file);

}  // namespace voz
