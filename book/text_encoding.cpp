/*
 * Turns the code points, UTF-8 or Windows-1252 text it is given into the book's chosen output
 * encoding, always appending to the caller's string. The setting is looked up afresh on each call
 * and nothing is kept here, so the caller carries the encoding from one append to the next.
 */
#include "book/text_encoding.h"

#include <algorithm>

#include "console/settings.h"
#include "platform/cp1252.h"
#include "platform/known_spellings.h"
#include "platform/strings.h"
#include "platform/unicode_fold.h"
#include "xml/codepage.h"

namespace book {

TTextEncoding TextEncodingSetting() {
  const std::string value =
      platform::AsciiUpper(console::ReadSuiteSettingDefault("LIVRAUD", "CODIFICACAO", "WINDOWS-1252"));
  return value == "UTF-8" || value == "UTF8" ? TTextEncoding::Utf8 : TTextEncoding::Windows1252;
}

void AppendCodePoint(TTextEncoding encoding, char32_t code_point, std::string& out) {
  if (encoding == TTextEncoding::Windows1252)
    platform::AppendFoldedCp1252(code_point, out);
  else if (platform::IsZeroWidthSpace(code_point))
    out += ' ';
  else if (!platform::IsInvisibleFormat(code_point))
    platform::AppendCodePointAsUtf8(code_point, out);
}

void AppendUtf8Text(TTextEncoding encoding, std::string_view utf8, std::string& out) {
  if (encoding == TTextEncoding::Utf8)
    platform::AppendVisibleUtf8(utf8, out);
  else
    platform::AppendFoldedUtf8(utf8, out);
}

void AppendCp1252Text(TTextEncoding encoding, std::string_view cp1252, std::string& out) {
  constexpr char SoftHyphen = '\xAD';
  for (size_t start = 0; start < cp1252.size();) {
    // Without the clamp, a last run with no soft hyphen would end at npos, and end + 1 would wrap
    // to 0 and restart the loop for ever.
    const size_t end = std::min(cp1252.find(SoftHyphen, start), cp1252.size());
    const std::string_view run = cp1252.substr(start, end - start);
    if (encoding == TTextEncoding::Utf8)
      for (char c : run) platform::AppendCp1252AsUtf8(out, static_cast<unsigned char>(c));
    else
      out.append(run);
    // Steps over the soft hyphen, so it is never written: "a\xADb" gives the runs 0-1 and 2-3,
    // then start is 4 and the loop ends.
    start = end + 1;
  }
}

}  // namespace book
