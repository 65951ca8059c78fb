#pragma once
// Whether anything sounds, waiting for silence, silencing everything, and the keys that speech
// waits for.

namespace speech {

bool IsSpeaking();
// Waits while IsSpeaking, blocking until the next event between tests.
void WaitWhileSpeaking();
// Silences everything now.
void StopSpeech();
// If text handed to the engine may still sound, waits until nothing sounds.
void WaitEngineText();
// Discards every queued key.
void FlushKeyboard();

}  // namespace speech
