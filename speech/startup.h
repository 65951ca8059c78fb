#pragma once
// Speech start-up: reading the speech switches at program start into the speech state
// (speech/state.h), SpeechStart (tuning, diphone engine, optional speech engine) and
// SpeechStop.
#include <string>

namespace speech {

// Module start: reads the speech switches and builds the click sound. Runs once; SpeechStart
// runs it when it has not run yet.
void SpeechModuleStart();
// level < 1: the level comes from the setting "VELOCIDADE" of "TRADUTOR". When the diphone
// engine cannot start, shows two lines, waits for Enter and ends the program.
void SpeechStart(int level, const std::string& prompt_folder);
// Waits for silence, stops, closes the engine and stops the diphone engine.
void SpeechStop();
// Reads the built-in speech's per-level settings of section "SINTETIZADOR".
void LoadSynthesizerTuning(int level);

}  // namespace speech
