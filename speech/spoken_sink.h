#pragma once
// The sink the built-in voice speaks into: the wave output, each block played only once text
// handed to an engine has been heard, and heard before the voice builds the next; a waiting key
// silences all speech.
#include "sound/sink.h"

namespace speech {

sound::TSink& SpokenSink();

}  // namespace speech
