#pragma once
// A set of Windows-1252 bytes, such as the vowels or the quotes, written as the UTF-8 text of its
// members.
#include <array>

namespace tts {

using ByteClass = std::array<bool, 256>;

ByteClass MakeClass(const char* utf8_members);

inline bool InClass(const ByteClass& members, char c) { return members[static_cast<unsigned char>(c)]; }

// The consonant letters, in both cases.
extern const ByteClass kConsonants;
// The letters of the front end: A-Z, a-z and the accented letters of Portuguese and Spanish.
extern const ByteClass kLetters;

inline bool IsLetter(char c) { return InClass(kLetters, c); }

}  // namespace tts
