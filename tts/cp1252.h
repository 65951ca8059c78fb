#pragma once
#include <string>
#include <string_view>

// Windows-1252 text helpers: the front end works on single-byte Windows-1252 text; these convert
// letter case inside that code page and translate to and from UTF-8 at the program's edges.
namespace tts {

// Upper case of one byte, accented letters included (à -> À, ÿ -> Ÿ, œ -> Œ).
char UpperChar1252(char c);
// Lower case of one byte, the inverse of UpperChar1252.
char LowerChar1252(char c);
std::string UpperCase1252(std::string_view text);
std::string LowerCase1252(std::string_view text);
// Only a-z become A-Z; every other byte is left as it is.
std::string UpperCaseAscii(std::string_view text);

// UTF-8 to Windows-1252; a character the code page lacks, or a malformed sequence, becomes '?'.
std::string Utf8ToCp1252(std::string_view utf8);
// Windows-1252 to UTF-8; the five unassigned bytes are passed on as U+0081 and the like.
std::string Cp1252ToUtf8(std::string_view text);

}  // namespace tts
