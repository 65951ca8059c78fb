// Keypad tones: the recordings "dtmf_<key>.wav" of the letters folder, '*' being "dtmf_X.wav".
#include "speech/dial_tones.h"

#include <string>

#include "console/message_pump.h"
#include "engines/diphone.h"
#include "speech/speak_control.h"
#include "sound/wave.h"
#include "sound/wave_file.h"

namespace speech {

namespace {

constexpr int kGapAfterTone = 100;
constexpr int kCommaPause = 1000;

}  // namespace

void PlayDialTones(std::string_view text) {
  // The tones are heard at their own pitch.
  const bool fast = sound::FastPlayback;
  sound::FastPlayback = false;
  for (char key : text) {
    if ((key >= '0' && key <= '9') || key == '#' || key == '*') {
      sound::PlayWaveFile(engines::DiphoneLettersFolder + "dtmf_" + (key == '*' ? 'X' : key) + ".wav");
      WaitWhileSpeaking();
      console::Pause(kGapAfterTone);
    } else if (key == ',') {
      console::Pause(kCommaPause);
    }
  }
  sound::FastPlayback = fast;
}

}  // namespace speech
