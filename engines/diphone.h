#pragma once
// The built-in diphone voice: life cycle, tuning and speaking of phoneme strings made by
// DiphoneTranscribe (engines/diphone_transcribe.h) into a sink.
#include <cstdint>
#include <string>

#include "engines/diphone_transcribe.h"
#include "sound/sink.h"

namespace engines {

// Base name of the database files (at most 8 characters). DiphoneStart opens "DIFONES2"; the
// speech interface may write its configured name here, which does not change the open database.
extern std::string DiphoneDatabaseName;
// Folder of the suite's recorded letters, words and "_" prompts, with a trailing '/': the
// setting "DIRLETRAS" of section "TRADUTOR" with its path shorthands expanded, set by
// DiphoneStart. The speech interface plays its letters and "_" prompts from here too.
extern std::string DiphoneLettersFolder;

// 0 started; 1 a folder or a database file is missing or unreadable; 2 the rules or the
// exceptions file is unreadable.
int DiphoneStart();
// Releases the database, the rules and the output image. Always 0.
int DiphoneStop();
// All in bytes of 11025 Hz 8-bit audio: the length cut from unstressed units, the least length
// left of them, and the silence between words.
void DiphoneSetTuning(int cut, int overlap, int word_gap);
// Speaks a phoneme string into the sink as 8-bit 11025 Hz mono samples, in blocks of what a
// wave image of DiphoneImageSize bytes holds; after each block that more of the string
// follows, the sink is drained, so that a block is heard before the next is built.
void DiphoneSpeak(const std::string& phonemes, bool no_pauses, sound::TSink& sink);

}  // namespace engines
