#pragma once
#include <string>

// Numbers as a reader says them in their context (Windows-1252): times (14h30, 8:15), dates
// (12/05/2024), fractions, ordinals, percentages, units of measure, sums of money, and the
// feminine of a cardinal before a feminine noun ("duas casas").
namespace tts {

// The words of the expression whose first digit is at the 1-based position pos; pos then points
// after everything read (a unit or a percent sign after the number included).
std::string ReadNumberPhrase(const std::string& text, size_t& pos);

// The words of a sum of money when a currency sign (R$, US$, $, €, £) at pos is followed by a
// number; pos then points after it. Empty, and pos unchanged, when no number follows.
std::string ReadMoneyAt(const std::string& text, size_t& pos);

// Whether the noun is feminine, from a short list and the usual feminine endings.
bool IsFeminineNoun(const std::string& lower_case_word);

}  // namespace tts
