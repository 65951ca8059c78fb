#pragma once
// Sounds of the voice data: mono float samples at 11025 Hz, and what is done to them before
// they are written as 8-bit WAVE files.
#include <cstdint>
#include <string>
#include <vector>

namespace voz {

inline constexpr int kRate = 11025;

using TSound = std::vector<float>;

// 16-bit samples at rate (22050 or any other) to floats at 11025 Hz, low-pass filtered.
TSound Resample(const std::vector<std::int16_t>& samples, int rate);
// Scales the sound so that its peak is at the given fraction of full scale.
void Normalise(TSound& sound, float peak = 0.9f);
// Short linear fades at both ends, against clicks where a sound was cut out of speech.
void Fade(TSound& sound, int samples);
// Unsigned 8-bit samples (silence 128).
std::vector<std::uint8_t> ToBytes(const TSound& sound);
// Writes an 8-bit mono 11025 Hz WAVE file; false when it cannot be written.
bool WriteWave(const std::string& path, const std::vector<std::uint8_t>& samples);
bool WriteWave(const std::string& path, const TSound& sound);
// A telephone keypad tone: the two frequencies of the key for the given duration.
TSound DialTone(char key, double seconds);

}  // namespace voz
