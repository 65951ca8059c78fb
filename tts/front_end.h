#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The front end as a table of stages in the order a text passes them (normaliser, phrase marks,
// pitch levels, phonemes, MBROLA lines) and the one driver that runs a text through them, for
// the engine and for the command line alike.
namespace tts {

// Pitch and duration factors of the MBROLA lines; 1.0 leaves them unchanged.
struct TVoiceFactors {
  double Pitch = 1.0;
  double Duration = 1.0;
};

// The factors for the suite's rate and pitch numbers (-10 to 11, 0 = normal); pitch 11 is an
// octave up, rate 3 speaks at 0.6 of the base durations.
TVoiceFactors VoiceFactorsOf(int rate, int pitch);

// The lines of the stage named `last` for the text, after every stage before it; empty when no
// stage has that name.
std::vector<std::string> RunFrontEnd(const std::string& text, std::string_view last,
                                     const TVoiceFactors& factors = {});

}  // namespace tts
