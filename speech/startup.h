#pragma once
// Speech settings and start-up: the speech interface's module state, reading the speech
// switches at program start, SpeechStart (tuning, diphone engine, optional speech engine)
// and SpeechStop.
#include <array>
#include <cstdint>
#include <string>

#include "platform/wave_header.h"

namespace speech {

// Speak each typed character (setting "FALANDO").
extern bool EchoTyping;
// Setting "FALARTUDO".
extern bool SpeakEverything;
// Setting "BIPSCLECSCURTOS": halve the click and the warning tone.
extern bool ShortClicks;
// A 44-byte wave header and 256 samples: a short noise burst built at module start.
extern std::array<std::uint8_t, platform::WaveHeaderSize + 256> ClickSound;
// An engine was opened through the dispatcher.
extern bool EngineActive;
// Text was handed to the engine and may still be spoken; recorded sounds wait for it first.
extern bool EngineTextPending;
// Set by StopSpeech; ends the built-in speaking loop.
extern bool StopRequested;
// Speed level 1..5 of the built-in speech.
extern int SpeedLevel;
// Folder of the program's recorded prompts, with a trailing '/' unless empty.
extern std::string PromptFolder;
// Pauses after punctuation of the built-in speech, in milliseconds.
extern int PeriodPause, CommaPause, ColonPause;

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
