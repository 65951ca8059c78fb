#pragma once
// Inside of the diphone player, for the voice-data builder's check and for tests: the image
// limits, and which units could not be found.
#include <cstddef>
#include <functional>
#include <string>

namespace engines {

inline constexpr int DiphoneImageSize = 64000;
inline constexpr int DiphoneSampleRate = 11025;

// Told the name of every unit that could be neither found nor decomposed (it becomes a noise
// burst when it has one or two characters, and nothing otherwise).
using TDiphoneMissingUnit = std::function<void(const std::string& unit)>;
void SetDiphoneMissingUnitHook(TDiphoneMissingUnit hook);

// Number of units in the open database index; 0 when stopped.
std::size_t DiphoneUnitCount();

}  // namespace engines
