#pragma once
// The adapter of engine kind 3, the own Portuguese text-to-speech engine: finds its language
// files from the settings of section "TARLATTS", turns the suite's rate and pitch numbers into
// the engine's factors, and lets a waiting key cut the speech off.
#include "sound/sink.h"
#include "tts/own_engine.h"

namespace engines {

// The data files the engine loads, found once per run; the default voice is written to the
// settings.
const tts::TOwnEngineFiles& OwnEngineFiles();

// Gives the engine the sink it plays into and puts the adapter in slot 3 of the dispatcher.
void InstallOwnTtsAdapter(sound::TSink& sink);

}  // namespace engines
