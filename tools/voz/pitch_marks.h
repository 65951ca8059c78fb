#pragma once
// Pitch marks of speech spoken at a level pitch: one mark a period through the whole sound, at
// the positive peak of the fundamental, so that the marks of one sound stand at the same point
// of its period in every recording it was cut from.
#include <cstddef>
#include <vector>

namespace voz {

struct TPitchMark {
  std::size_t position;
  bool voiced;
};

// The pitch of a voiced sound in Hz, by autocorrelation (between 50 and 400 Hz).
double MeasurePitch(const std::vector<float>& sound, int rate);
// Marks about one period (rate / pitch) apart from the start to the end of the sound.
std::vector<TPitchMark> FindPitchMarks(const std::vector<float>& sound, int rate, double pitch);

}  // namespace voz
