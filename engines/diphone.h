#pragma once
// The built-in diphone voice: life cycle, tuning and speaking of phoneme strings made by
// DiphoneTranscribe (engines/diphone_transcribe.h).
#include <string>

#include "engines/diphone_transcribe.h"

namespace engines {

// Base name of the database files (at most 8 characters). DiphoneStart opens "DIFONES2"; the
// speech interface may write its configured name here, which does not change the open database.
extern std::string DiphoneDatabaseName;
// Folder of the recorded letter files, with a trailing '/'.
extern std::string DiphoneLettersFolder;

// 0 started; 1 a folder or a database file is missing or unreadable; 2 the rules or the
// exceptions file is unreadable.
int DiphoneStart();
// Releases the database, the rules and the output image. Always 0.
int DiphoneStop();
// All in bytes of 11025 Hz 8-bit audio: the length cut from unstressed units, the least length
// left of them, and the silence between words.
void DiphoneSetTuning(int cut, int overlap, int word_gap);
// Plays a phoneme string; blocks until every image has been played (or a key silenced it).
void DiphoneSpeak(const std::string& phonemes, bool no_pauses);

}  // namespace engines
