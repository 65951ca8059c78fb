#pragma once
// Pitch marks of speech spoken at a level pitch: one mark a period through the whole sound, at
// the positive peak of the fundamental, so that the marks of one sound stand at the same point
// of its period in every recording it was cut from.
#include <cstddef>
#include <functional>
#include <vector>

namespace voz {

struct TPitchMark {
  std::size_t position;
  bool voiced;
};

// The pitch of a voiced sound in Hz, by autocorrelation (between 50 and 400 Hz).
double MeasurePitch(const std::vector<float>& sound, int rate);
// What is known of the sound at a position: always voiced (a vowel), never voiced (a voiceless
// consonant or a pause), or to be judged from the sound itself.
enum class TVoicing { Voiced, Voiceless, Judged };

// Marks about one period (rate / pitch) apart from the start to the end of the sound. A mark is
// voiced where the sound repeats itself from one period to the next and is loud enough to be
// heard, or, where the voicing is known, where it is loud enough.
std::vector<TPitchMark> FindPitchMarks(const std::vector<float>& sound, int rate, double pitch,
                                       const std::function<TVoicing(std::size_t)>& known);

}  // namespace voz
