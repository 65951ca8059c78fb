#pragma once
// The speech interface's module state, set up by the speech start-up (speech/startup.h) and
// used by every part of the speech interface. The letters folder is the diphone engine's
// DiphoneLettersFolder, the engine kind the dispatcher's EngineKind.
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
// What the engine the settings ask for lacks when it did not open (see engines/missing_engine.h);
// empty when it opened or none was asked for.
extern std::string MissingEngine;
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

}  // namespace speech
