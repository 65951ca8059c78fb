#pragma once
// Inside of the diphone player, for the voice-data builder's check and for tests: where the
// wave images go, and which units could not be found.
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace engines {

inline constexpr int DiphoneImageSize = 64000;
inline constexpr int DiphoneSampleRate = 11025;

// Receives every finished wave image (44-byte header and 8-bit samples). Without a sink the
// images are played through the speech output and each is waited for.
using TDiphoneImageSink = std::function<void(std::span<const std::uint8_t> image)>;
void SetDiphoneImageSink(TDiphoneImageSink sink);

// Told the name of every unit that could be neither found nor decomposed (it becomes a noise
// burst when it has one or two characters, and nothing otherwise).
using TDiphoneMissingUnit = std::function<void(const std::string& unit)>;
void SetDiphoneMissingUnitHook(TDiphoneMissingUnit hook);

// Folders and names the started engine uses ('/'-terminated folders).
const std::string& DiphoneFolder();
// Number of units in the open database index; 0 when stopped.
std::size_t DiphoneUnitCount();
// Whether the open database holds a unit of this name (compared in upper case).
bool DiphoneHasUnit(const std::string& name);

}  // namespace engines
