#pragma once
// The own engine as the program drives it: binds the MBROLA-compatible synthesizer library at
// run time, loads the language files, runs a text through the front end line by line into the
// synthesizer and sends the samples (16000 Hz, 16-bit mono) to the play sink or a WAVE file.
#include <cstddef>
#include <string>

#include "sound/sink.h"
#include "tts/tts_folder.h"

namespace tts {

// Where the engine plays when no output file is set (the sound device, as a rule); nullptr
// plays nothing. The sink outlives its use.
void SetPlaySink(sound::TSink* sink);

// Bytes of samples handed to the play sink at most at once, and at least.
inline constexpr std::size_t kPlayImageBytes = 64000;
inline constexpr std::size_t kShortestPlayBytes = 256;

// Loads the library from MbrolaLibraryPath and resolves its 23 entry points; one missing name
// releases it again and fails.
bool BindMbrola();
void UnbindMbrola();
bool MbrolaBound();

// Empty: play into the play sink. Takes effect at the next TtsStart. The file is under its name
// from TtsStart on, with an empty header until TtsClose.
void SetOutputFile(const std::string& name);
// Empty paths mean portug.nrl, .exc, .abr, .pro and .dfn. False when the library, the voice,
// a language file or the output file fails (TtsLastError tells which of the last two).
bool TtsStart(const std::string& voice, const std::string& rules, const std::string& exceptions,
              const std::string& abbreviations, const std::string& prosody,
              const std::string& diphones);
void SetVoiceFactors(double pitch, double duration);
// Returns once all audio of the text is queued or written; false when the synthesizer
// refused a line (it is started again and the rest of the text still sent) or a write failed.
bool TtsSpeak(const std::string& text);
bool TtsIsBusy();
void TtsStop();
// Fixes the output file's header, releases the language data, the voice and the library.
void TtsClose();
const std::string& TtsLastError();

}  // namespace tts
