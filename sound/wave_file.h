#pragma once
// Wave files and in-memory wave images played through the wave output.
#include <cstdint>
#include <span>
#include <string>

namespace sound {

// 0 when played, -1 when the file cannot be opened or is not a usable wave file, else the
// device's error number. Waits for the end unless WaveNoWait.
int PlayWaveFile(const std::string& path);
// Plays an in-memory wave image (44-byte RIFF/WAVE header and samples); returns as soon as
// the data is queued. An image that is not RIFF/WAVE plays nothing.
void PlayWaveImage(std::span<const std::uint8_t> image);

}  // namespace sound
