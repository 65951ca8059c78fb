#pragma once
#include <string>
#include <vector>

// Timing and pitch: the phoneme list becomes MBROLA input lines ("name duration [pos hz]"), with
// fillers where the voice lacks the diphone between two phonemes.
namespace tts {

// Loads the voice's diphone list ("first-second" pairs, case ignored); false when unreadable.
bool LoadDiphoneList(const std::string& path);
void ReleaseDiphoneList();
std::vector<std::string> BuildMbrolaLines(const std::vector<std::string>& phonemes,
                                          double pitch_factor, double duration_factor);

}  // namespace tts
