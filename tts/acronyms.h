#pragma once
#include <string>
#include <string_view>

// Acronyms without an entry of their own: read as a word when their letters make Portuguese
// syllables ("OTAN", "SUS"), spelled letter by letter otherwise ("IBGE", "CPF").
namespace tts {

// A word of at least two letters, all of them capitals.
bool IsAcronym(std::string_view word);

// The acronym as it is read: the word in lower case, or its letters' names each after a blank.
std::string ReadAcronym(std::string_view word);

// The names of the word's letters, each after a blank; an "a" is named with its stress ("á").
std::string SpelledLetters(std::string_view word);

}  // namespace tts
