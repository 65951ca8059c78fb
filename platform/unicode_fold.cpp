// ICU is loaded on the first character that needs folding, not linked: its libraries (and the
// shared C++ runtime they need) would add several milliseconds to every start of the program,
// while most books never need them. Functions are looked up by the versioned names the ICU of
// the build exports.
#include "platform/unicode_fold.h"

#define U_SHOW_CPLUSPLUS_API 0
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/utf8.h>
#include <unicode/utrans.h>
#include <unicode/uvernum.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "platform/cp1252.h"
#include "platform/known_spellings.h"
#include "platform/shared_library.h"

namespace platform {

namespace {

// The ICU functions folding uses, from its two libraries; Loaded when both loaded and the
// normalizers were found.
struct TIcuCommon : TRunTimeLibrary {
  LIVRAUD_LIBRARY_FUNCTION(CharType, u_charType);
  LIVRAUD_LIBRARY_FUNCTION(HasBinaryProperty, u_hasBinaryProperty);
  LIVRAUD_LIBRARY_FUNCTION(IsWhiteSpace, u_isUWhiteSpace);
  LIVRAUD_LIBRARY_FUNCTION(Decomposition, unorm2_getDecomposition);
  LIVRAUD_LIBRARY_FUNCTION(ComposePair, unorm2_composePair);
  LIVRAUD_LIBRARY_FUNCTION(NfkdInstance, unorm2_getNFKDInstance);
  LIVRAUD_LIBRARY_FUNCTION(NfcInstance, unorm2_getNFCInstance);
};
struct TIcuTransliteration : TRunTimeLibrary {
  LIVRAUD_LIBRARY_FUNCTION(Transliterate, utrans_transUChars);
  LIVRAUD_LIBRARY_FUNCTION(OpenTransliterator, utrans_openU);
};
struct TIcu : TIcuCommon, TIcuTransliteration {
  const UNormalizer2* Nfkd = nullptr;
  const UNormalizer2* Nfc = nullptr;
  bool Loaded = false;
};

bool LoadIcu(TIcu& icu) {
  TIcuCommon& common = icu;
  TIcuTransliteration& transliteration = icu;
  if (!common.Load("libicuuc.so." U_ICU_VERSION_SHORT) ||
      !transliteration.Load("libicui18n.so." U_ICU_VERSION_SHORT))
    return false;
  UErrorCode status = U_ZERO_ERROR;
  icu.Nfkd = icu.NfkdInstance(&status);
  icu.Nfc = icu.NfcInstance(&status);
  return !U_FAILURE(status);
}

bool g_lacked_icu = false;

const TIcu& Icu() {
  static TIcu icu;
  static const bool loaded = icu.Loaded = LoadIcu(icu);
  (void)loaded;
  return icu;
}

// ICU's Latin-ASCII transliterator, opened on the first letter that needs it (it costs several
// milliseconds and megabytes); none when ICU's data lacks it.
UTransliterator* LatinToAscii(const TIcu& icu) {
  static UTransliterator* const transliterator = [&icu]() -> UTransliterator* {
    UErrorCode status = U_ZERO_ERROR;
    UTransliterator* opened = icu.OpenTransliterator(u"Latin-ASCII", -1, UTRANS_FORWARD, nullptr, 0, nullptr, &status);
    return U_FAILURE(status) ? nullptr : opened;
  }();
  return transliterator;
}

// The blocks whose characters Latin-ASCII can spell: Latin letters and modifiers, general
// punctuation and letter-like symbols. Symbols elsewhere keep no faithful Latin spelling.
bool CanTransliterate(UChar32 c) {
  return (c >= 0x0100 && c <= 0x02FF) || (c >= 0x1E00 && c <= 0x1EFF) || (c >= 0x2000 && c <= 0x214F) ||
         (c >= 0x2C60 && c <= 0x2C7F) || (c >= 0xA720 && c <= 0xA7FF) || (c >= 0xAB30 && c <= 0xAB6F);
}

// Marks drawn over a character that turn it into another sign (= with a stroke is "not equal"):
// without them the character would say something else.
bool IsOverlay(UChar32 c) { return (c >= 0x0334 && c <= 0x0338) || (c >= 0x20D2 && c <= 0x20D6) || c == 0x20E5 || c == 0x20E6; }

// Folded spellings already worked out, by code point; emptied when it grows past this bound, so
// that a text using a great many characters cannot make it grow without end.
constexpr std::size_t kCacheBound = 65536;

bool AppendCp1252Byte(UChar32 c, std::string& out) {
  const char byte = Cp1252Byte(static_cast<char32_t>(c), '\0');
  if (byte == '\0') return false;
  out += byte;
  return true;
}

bool IsCombiningMark(const TIcu& icu, UChar32 c) {
  const int type = icu.CharType(c);
  return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK;
}

bool IsInvisible(const TIcu& icu, UChar32 c) {
  return icu.HasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) || icu.CharType(c) == U_CONTROL_CHAR;
}

// A combining mark joins the last byte of `out` when the two make a letter of the code page;
// otherwise an accent is dropped, and an overlay leaves '?' for the sign it changed.
void ComposeWithLast(const TIcu& icu, UChar32 mark, std::string& out) {
  if (out.empty()) return;
  const auto base = static_cast<UChar32>(Cp1252CodePoint(static_cast<unsigned char>(out.back())));
  const UChar32 composed = icu.ComposePair(icu.Nfc, base, mark);
  const char byte = composed < 0 ? '\0' : Cp1252Byte(static_cast<char32_t>(composed), '\0');
  if (byte != '\0') out.back() = byte;
  else if (IsOverlay(mark) && out.back() != ' ') out.back() = '?';
}

bool AppendTransliteration(const TIcu& icu, UChar32 c, std::string& out) {
  UTransliterator* const latin_to_ascii = CanTransliterate(c) ? LatinToAscii(icu) : nullptr;
  if (!latin_to_ascii) return false;
  UChar original[2], text[32];
  int32_t original_length = 0;
  U16_APPEND_UNSAFE(original, original_length, c);
  std::copy_n(original, original_length, text);
  int32_t length = original_length, limit = original_length;
  UErrorCode status = U_ZERO_ERROR;
  icu.Transliterate(latin_to_ascii, text, &length, 32, 0, &limit, &status);
  if (U_FAILURE(status) || std::equal(text, text + length, original, original + original_length)) return false;
  std::string spelling;
  for (int32_t i = 0; i < length;) {
    UChar32 t;
    U16_NEXT(text, i, length, t);
    if (!AppendCp1252Byte(t, spelling)) return false;
  }
  out += spelling;
  return true;
}

// The spelling of a character taken as it is, without decomposing it; false when there is none.
bool AppendPlainSpelling(const TIcu& icu, UChar32 c, std::string& out) {
  if (AppendCp1252Byte(c, out)) return true;
  if (IsCombiningMark(icu, c)) {
    ComposeWithLast(icu, c, out);
    return true;
  }
  if (icu.IsWhiteSpace(c)) {
    out += ' ';
    return true;
  }
  if (IsInvisible(icu, c)) return true;
  return AppendTransliteration(icu, c, out);
}

// The spelling of a character the code page lacks that is no combining mark.
std::string FoldedSpelling(const TIcu& icu, UChar32 c) {
  std::string spelling;
  UChar decomposition[32];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = icu.Decomposition(icu.Nfkd, c, decomposition, 32, &status);
  if (U_SUCCESS(status) && length > 0) {
    for (int32_t i = 0; i < length;) {
      UChar32 d;
      U16_NEXT(decomposition, i, length, d);
      if (IsOverlay(d) || !AppendPlainSpelling(icu, d, spelling)) return "?";
    }
    return spelling;
  }
  return AppendPlainSpelling(icu, c, spelling) ? spelling : "?";
}

}  // namespace

void AppendFoldedCp1252(char32_t code_point, std::string& out) {
  if (code_point < 0x80 || (code_point >= 0xA0 && code_point <= 0xFF && code_point != 0xAD)) {
    out += static_cast<char>(code_point);
    return;
  }
  // Beyond Latin-1 the code page holds a few letters from Œ to ˜ and punctuation from – to ™.
  const bool may_be_in_code_page =
      code_point < 0xA0 || (code_point >= 0x152 && code_point <= 0x2DC) || (code_point >= 0x2013 && code_point <= 0x2122);
  if (const char byte = may_be_in_code_page ? Cp1252Byte(code_point, '\0') : '\0'; byte != '\0') {
    out += byte;
    return;
  }
  if (const std::optional<std::string_view> known = KnownSpelling(code_point)) {
    out += *known;
    return;
  }
  const auto c = static_cast<UChar32>(code_point);
  if (code_point > 0x10FFFF || U_IS_SURROGATE(c)) {
    out += '?';
    return;
  }
  const TIcu& icu = Icu();
  if (!icu.Loaded) {
    g_lacked_icu = true;
    out += '?';
    return;
  }
  if (IsCombiningMark(icu, c)) {
    ComposeWithLast(icu, c, out);
    return;
  }
  static std::unordered_map<char32_t, std::string> cache;
  auto found = cache.find(code_point);
  if (found == cache.end()) {
    if (cache.size() >= kCacheBound) cache.clear();
    found = cache.emplace(code_point, FoldedSpelling(icu, c)).first;
  }
  out += found->second;
}

namespace {

// The length of the ASCII run at the start of `bytes`, found eight bytes at a time.
std::size_t AsciiRun(const std::uint8_t* bytes, std::size_t size) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  std::size_t i = 0;
  for (std::uint64_t word; i + 8 <= size; i += 8) {
    std::memcpy(&word, bytes + i, 8);
    if (word & kHighBits) break;
  }
  while (i < size && bytes[i] < 0x80) ++i;
  return i;
}

}  // namespace

bool FoldingLackedIcu() { return g_lacked_icu; }

std::string IcuPackage() { return "libicu" U_ICU_VERSION_SHORT; }

void AppendFoldedUtf8(std::string_view utf8, std::string& out) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
  const auto size = static_cast<int32_t>(utf8.size());
  int32_t i = 0;
  while (i < size) {
    // What the code page holds is decoded many bytes at a time: a short run (most runs of text
    // between two tags are) through a buffer on the stack, a long one straight into `out`.
    const auto left = static_cast<std::size_t>(size - i);
    std::size_t read = 0;
    if (char buffer[256]; left <= sizeof buffer) {
      out.append(buffer, Utf8ToCp1252Prefix(utf8.data() + i, left, buffer, read));
    } else {
      const std::size_t at = out.size();
      out.resize(at + left);
      out.resize(at + Utf8ToCp1252Prefix(utf8.data() + i, left, out.data() + at, read));
    }
    i += static_cast<int32_t>(read);
    // Characters outside ASCII that follow the one it stopped at, and single blanks between them,
    // are folded one by one, since text in another script has little else.
    while (i < size && bytes[i] >= 0x80) {
      const int32_t start = i;
      UChar32 c;
      U8_NEXT(bytes, i, size, c);
      if (c < 0) {
        out += '?';
        i = start + 1;
      } else {
        AppendFoldedCp1252(static_cast<char32_t>(c), out);
      }
      if (i + 1 < size && bytes[i] == ' ' && bytes[i + 1] >= 0x80) out += bytes[i++];
    }
  }
}

void AppendVisibleUtf8(std::string_view utf8, std::string& out) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
  const auto size = static_cast<int32_t>(utf8.size());
  int32_t i = 0;
  while (i < size) {
    const int32_t plain = i;
    i += static_cast<int32_t>(AsciiRun(bytes + i, static_cast<std::size_t>(size - i)));
    // Well-formed characters that show are copied with the ASCII before them.
    int32_t end = i;
    UChar32 c = 0;
    while (end < size) {
      const int32_t start = end;
      if (bytes[end] < 0x80) break;
      U8_NEXT(bytes, end, size, c);
      if (c < 0 || IsInvisibleFormat(static_cast<char32_t>(c)) || IsZeroWidthSpace(static_cast<char32_t>(c))) {
        end = start;
        break;
      }
    }
    out.append(utf8.data() + plain, static_cast<std::size_t>(end - plain));
    i = end;
    if (i == size || bytes[i] < 0x80) continue;
    const int32_t start = i;
    U8_NEXT(bytes, i, size, c);
    if (c < 0) {
      out += '?';
      i = start + 1;
    } else if (IsZeroWidthSpace(static_cast<char32_t>(c))) {
      out += ' ';
    }
  }
}

}  // namespace platform
