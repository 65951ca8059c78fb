#pragma once
// Folding Unicode text into Windows-1252 with the Unicode data of ICU: a character the code page
// lacks is written by its compatibility decomposition (ligatures, full-width forms, compatibility
// digits and letters), a letter whose accent the code page lacks keeps its base letter, a letter
// with no decomposition (ł, đ, ħ) takes its Latin transliteration, white space becomes a blank
// and characters that are invisible by nature vanish (the soft hyphen too). A sign changed by an
// overlay (≠ is = with a stroke) is not spelled by the sign it changed. Only what has no faithful
// spelling becomes '?'. Characters with a known spelling (see known_spellings.h) never load ICU.
#include <string>
#include <string_view>

namespace platform {

// Appends the code page's spelling of one code point to `out`: its own byte when the code page
// has it, else its folded spelling (at most a few bytes). A combining mark joins the last byte of
// `out` when the two make a letter of the code page (e + U+0301 gives é); otherwise it vanishes.
void AppendFoldedCp1252(char32_t code_point, std::string& out);

// Appends UTF-8 text in Windows-1252, folded as above; each byte that is not part of a
// well-formed UTF-8 sequence becomes '?'.
void AppendFoldedUtf8(std::string_view utf8, std::string& out);

// Appends UTF-8 text as UTF-8 without the characters a browser never draws (IsInvisibleFormat);
// the zero-width space becomes a blank and each byte that is not part of a well-formed sequence
// '?'.
void AppendVisibleUtf8(std::string_view utf8, std::string& out);

// True once a character needed ICU and ICU could not be loaded, so that it became '?'.
bool FoldingLackedIcu();
// The Debian package of the ICU the program was built with (libicu72).
std::string IcuPackage();

}  // namespace platform
