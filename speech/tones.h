#pragma once
// Looped square-wave tones (the Braille entry mode changes sound them).
namespace speech {

// Stops a tone still sounding, then plays a square wave of the frequency (Hz) over and over
// without waiting.
void StartTone(int frequency);
void StopTone();

}  // namespace speech
