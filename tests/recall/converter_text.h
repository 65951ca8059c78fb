#pragma once
// The converter's text file as plain UTF-8 text with the markers the converter adds for a
// listening reader blanked out, so that none of their words counts as a word of the book:
// "<II>" "<FI>" "<IN>" "<FN>", "~ Local N", "~ Imagem N" and the image list's "~ Imagem N: path"
// lines. The "~ Imagem" of an image without a copy is blanked too; its alt text stays.
#include <string>
#include <string_view>

namespace recall {

// bytes: the file, Windows-1252 unless utf8 is set (a leading byte-order mark is dropped).
std::string ConverterText(std::string_view bytes, bool utf8);

}  // namespace recall
