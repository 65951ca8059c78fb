#pragma once
// Recorded prompts and characters, the click, the warning tone and in-memory sounds.
#include <cstdint>
#include <span>
#include <string_view>

namespace speech {

// Plays the recorded prompt of a key: keys beginning with '_' from the letters folder
// (engines::DiphoneLettersFolder), others from PromptFolder; a missing file plays nothing.
void PlayPrompt(std::string_view key);
bool PromptExists(std::string_view key);
// Speaks one character from its recorded file (codes 1..11 and 13..31 are silent).
void SpeakChar(unsigned char code);
// Waits for a key, stops speech, speaks the key's character and returns its code.
unsigned char ReadKeySpoken();
// Speaks the text character by character, stopping when a key is waiting.
void SpellText(std::string_view text);
// Work started or a step succeeded.
void PlayClick();
// Impossible move or nothing found; also discards type-ahead.
void PlayWarningTone();
// Plays an in-memory wave image and waits for its end.
void PlayImageAndWait(std::span<const std::uint8_t> image);

}  // namespace speech
