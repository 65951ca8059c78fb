#pragma once
#include <cstdint>
#include <string>

// Brazilian Portuguese number words (Windows-1252): cardinals, ordinals, and digit runs read out of
// a text.
namespace tts {

// Cardinal words of 0 to 999 999 999 999 999; a number whose last group carries a scale word ends
// in one blank ("dois mil ").
std::string CardinalWords(uint64_t value);

// Ordinal words for 1 to 1999 in gender 'm' or 'f'; 0 gives "zero", 2000 and above the cardinal.
std::string OrdinalWords(char gender, uint64_t value);

// Reads the number whose first digit is at the 1-based position pos of text and returns its words;
// pos then points at the first character after the digits, hyphens, separators and ordinal suffix.
std::string ReadNumberAt(const std::string& text, size_t& pos);

}  // namespace tts
