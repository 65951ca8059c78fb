#pragma once
// Speaking and writing text: the operations the rest of the program calls to be heard.
// Texts go to the opened engine or to the built-in speech (recorded files, recorded number
// words, the diphone synthesizer). Every wait lets events flow and ends on a key press; the
// key stays queued.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace speech {

void SpeakText(std::string_view text);
// Writes the text at the cursor, then speaks it.
void WriteSpoken(std::string_view text);
// WriteSpoken, then a line end (written after the speech).
void WriteLineSpoken(std::string_view text);

bool IsSpeaking();
// Waits while IsSpeaking, blocking until the next event between tests.
void WaitWhileSpeaking();
// Silences everything now.
void StopSpeech();
// If text handed to the engine may still sound, waits until nothing sounds.
void WaitEngineText();

// Plays the recorded prompt of a key: keys beginning with '_' from the letters folder
// (engines::DiphoneLettersFolder), others from PromptFolder; a missing file plays nothing.
void PlayPrompt(std::string_view key);
bool PromptExists(std::string_view key);
// Speaks one character from its recorded file (codes 1..11 and 13..31 are silent).
void SpeakChar(unsigned char code);
// Speaks the text character by character, stopping when a key is waiting.
void SpellText(std::string_view text);
// Waits for a key, stops speech, speaks the key's character and returns its code.
unsigned char ReadKeySpoken();
// Discards every queued key.
void FlushKeyboard();
// Work started or a step succeeded.
void PlayClick();
// Impossible move or nothing found; also discards type-ahead.
void PlayWarningTone();
// Plays an in-memory wave image and waits for its end.
void PlayImageAndWait(std::span<const std::uint8_t> image);

// Steps of SpeakText.
void PauseUnlessKey(int milliseconds);
// text[0] is the punctuation mark, text[1] (if any) the character after it.
void SpeakPunctuation(std::string_view text);
// a-z and the Latin-1 small letters from 224 up in capitals (unlike platform::AsciiUpper, which
// leaves accented letters alone): a word is compared whatever its case and accents' case.
std::string UpperCaseLatin(std::string_view text);

}  // namespace speech
