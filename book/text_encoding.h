#pragma once
// The code of the book's text file. Windows-1252 by default, so the suite's editor reads it; a
// character the code page lacks is folded into its nearest spelling there. UTF-8 on request
// (setting CODIFICACAO=UTF-8 of section LIVRAUD) keeps every character as the book writes it.
#include <string>
#include <string_view>

#include "book/lvvars.h"

namespace book {

// The setting's choice: "UTF-8" or "UTF8" in any letter case gives UTF-8, anything else
// Windows-1252.
TTextEncoding TextEncodingSetting();

// Appends one character, given by its code point, in the encoding. In both encodings the
// characters a browser never draws vanish and the zero-width space is a blank.
void AppendCodePoint(TTextEncoding encoding, char32_t code_point, std::string& out);
// Appends UTF-8 text, or Windows-1252 text, in the encoding.
void AppendUtf8Text(TTextEncoding encoding, std::string_view utf8, std::string& out);
void AppendCp1252Text(TTextEncoding encoding, std::string_view cp1252, std::string& out);

}  // namespace book
