/*
 * Makes one UTF-8 string of the converter's file and overwrites the markers in it with spaces.
 * Blanking instead of erasing keeps the words on either side apart, and a blanked marker cannot be
 * found again, so each search moves on.
 */
#include "tests/recall/converter_text.h"

#include "platform/cp1252.h"

namespace recall {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void Blank(std::string& text, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) text[i] = ' ';
}

// Blanks every `marker` and the number after it; with listLine, a number followed by ':' takes
// the rest of its line along (the image list).
void BlankNumberedMarker(std::string& text, std::string_view marker, bool listLine) {
  for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at)) {
    std::size_t end = at + marker.size();
    while (end < text.size() && text[end] == ' ') ++end;
    const std::size_t digits = end;
    while (end < text.size() && IsDigit(text[end])) ++end;
    // "~ Imagem 1: /tmp/CAPA 2.PNG" is blanked up to its line end, path included. In "~ Imagem
    // FOTO" no digits follow, so only the marker and the space after it go.
    if (listLine && end > digits && end < text.size() && text[end] == ':') end = text.find_first_of("\r\n", end);
    if (end == std::string::npos) end = text.size();
    Blank(text, at, end);
    at = end;
  }
}

}  // namespace

std::string ConverterText(std::string_view bytes, bool utf8) {
  std::string text = utf8 ? std::string(bytes) : platform::Cp1252ToUtf8(bytes);
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  for (std::string_view mark : {"<II>", "<FI>", "<IN>", "<FN>"})
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
      Blank(text, at, at + mark.size());
  BlankNumberedMarker(text, "~ Imagem", true);
  BlankNumberedMarker(text, "~ Local", false);
  return text;
}

}  // namespace recall
