#pragma once
#include <string>
#include <string_view>

// Roman numerals read as a Brazilian reader reads them, by the word before them (Windows-1252).
namespace tts {

// The value of a Roman numeral in capitals written the usual way (I to MMMCMXCIX), 0 otherwise.
int RomanValue(std::string_view word);

// The words of the Roman numeral `word` after `previous`: a cardinal after a word that numbers a
// part of a work or a century ("capítulo IV", "século XX"; an ordinal up to nono after "artigo");
// after a capitalised name, a ruler's ordinal up to the tenth and a cardinal beyond ("Pedro II",
// "Luís XIV"), feminine after a name ending in a. Empty when the word is not read as a numeral.
std::string ReadRomanNumeral(std::string_view previous, std::string_view word);

}  // namespace tts
