/*
 * Reads the encoding setting and appends text to a buffer in the chosen encoding. Each append
 * function copies bytes unchanged when source and target agree and converts them otherwise.
 */
#include "book/text_encoding.h"

#include "console/settings.h"
#include "platform/cp1252.h"
#include "platform/strings.h"
#include "platform/unicode_fold.h"
#include "xml/codepage.h"

namespace book {

TTextEncoding TextEncodingSetting() {
  const std::string value =
      platform::AsciiUpper(console::ReadSuiteSettingDefault("LIVRAUD", "CODIFICACAO", "WINDOWS-1252"));
  return value == "UTF-8" || value == "UTF8" ? TTextEncoding::Utf8 : TTextEncoding::Windows1252;
}

void AppendCodePoint(TTextEncoding encoding, char32_t codePoint, std::string& out) {
  if (encoding == TTextEncoding::Utf8)
    xml::AppendCodePointAsUtf8(codePoint, out);
  else
    platform::AppendFoldedCp1252(codePoint, out);
}

void AppendUtf8Text(TTextEncoding encoding, std::string_view utf8, std::string& out) {
  // UTF-8 input is copied as it stands, without being checked.
  if (encoding == TTextEncoding::Utf8)
    out.append(utf8);
  else
    platform::AppendFoldedUtf8(utf8, out);
}

void AppendCp1252Text(TTextEncoding encoding, std::string_view cp1252, std::string& out) {
  // Goes byte by byte, since one Windows-1252 byte can need several in UTF-8: E9 becomes C3 A9.
  if (encoding == TTextEncoding::Utf8)
    for (char c : cp1252) platform::AppendCp1252AsUtf8(out, static_cast<unsigned char>(c));
  else
    out.append(cp1252);
}

}  // namespace book
