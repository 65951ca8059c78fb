#pragma once
// The built-in diphone voice: life cycle, tuning and speaking of phoneme strings made by
// DiphoneTranscribe (engines/diphone_transcribe.h) into wave images for a sink.
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "engines/diphone_transcribe.h"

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
// Builds the 8-bit 11025 Hz wave images of a phoneme string and hands each to the image sink.
void DiphoneSpeak(const std::string& phonemes, bool no_pauses);

// Receives every finished wave image (44-byte header and samples); the image is built over
// again once the sink returns. wait_for_silence, when given, runs after each image that more
// of the same string follows. The speech start-up installs the wave output's player here; with
// no sink the images go nowhere.
using TDiphoneImageSink = std::function<void(std::span<const std::uint8_t> image)>;
void SetDiphoneImageSink(TDiphoneImageSink sink, std::function<void()> wait_for_silence = {});

}  // namespace engines
