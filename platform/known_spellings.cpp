#include "platform/known_spellings.h"

#include <algorithm>
#include <array>

namespace platform {

namespace {

struct TRange {
  char32_t First, Last;
  std::string_view Spelling;
};

constexpr std::string_view Vanishes = "", Blank = " ", Unknown = "?";

// Sorted and disjoint. Blocks left out (Greek Extended, the enclosed and supplemental ones, number
// forms, presentation forms with compatibility spellings) are ICU's to answer.
constexpr TRange Ranges[] = {
    {0x0080, 0x009F, Vanishes},  // C1 controls the code page has no letter for
    {0x00AD, 0x00AD, Vanishes},
    {0x034F, 0x034F, Vanishes},
    {0x0388, 0x03FF, Unknown},  // Greek letters
    {0x0400, 0x052F, Unknown},  // Cyrillic
    {0x0531, 0x058F, Unknown},  // Armenian
    {0x0591, 0x05C7, Vanishes},  // Hebrew points and accents (the few signs among them too)
    {0x05C8, 0x05FF, Unknown},
    {0x0600, 0x061B, Unknown},  // Arabic
    {0x061C, 0x061C, Vanishes},
    {0x061D, 0x064A, Unknown},
    {0x064B, 0x065F, Vanishes},  // Arabic vowel marks
    {0x0660, 0x066F, Unknown},
    {0x0670, 0x0670, Vanishes},
    {0x0671, 0x08FF, Unknown},  // Arabic, Syriac, Thaana, NKo and their extensions
    {0x0900, 0x0DFF, Unknown},  // the Indic scripts; their vowel signs are dropped (see below)
    {0x0E00, 0x0FFF, Unknown},  // Thai, Lao, Tibetan
    {0x1000, 0x115E, Unknown},  // Myanmar, Georgian, Hangul letters
    {0x115F, 0x1160, Vanishes},
    {0x1161, 0x167F, Unknown},  // Hangul, Ethiopic, Cherokee, Canadian syllabics
    {0x1680, 0x1680, Blank},
    {0x1681, 0x17B3, Unknown},  // Ogham, Runic, Tagalog and others, Khmer
    {0x17B4, 0x17B5, Vanishes},
    {0x17B6, 0x180A, Unknown},
    {0x180B, 0x180F, Vanishes},  // Mongolian variation selectors
    {0x1810, 0x18AF, Unknown},
    {0x2000, 0x200B, Blank},  // the spaces of typography and the zero-width space
    {0x200C, 0x200F, Vanishes},
    {0x2028, 0x2029, Blank},
    {0x202A, 0x202E, Vanishes},
    {0x202F, 0x202F, Blank},
    {0x205F, 0x205F, Blank},
    {0x2060, 0x2064, Vanishes},
    {0x2066, 0x206F, Vanishes},
    {0x2190, 0x2190, "<-"},
    {0x2191, 0x2191, Unknown},
    {0x2192, 0x2192, "->"},
    {0x2193, 0x2193, Unknown},
    {0x2194, 0x2194, "<->"},
    {0x2195, 0x21CF, Unknown},
    {0x21D0, 0x21D0, "<=="},
    {0x21D1, 0x21D1, Unknown},
    {0x21D2, 0x21D2, "==>"},
    {0x21D3, 0x21D3, Unknown},
    {0x21D4, 0x21D4, "<==>"},
    {0x21D5, 0x2211, Unknown},  // arrows and mathematical operators
    {0x2212, 0x2212, "-"},
    {0x2213, 0x2214, Unknown},
    {0x2215, 0x2215, "/"},
    {0x2216, 0x2216, Unknown},
    {0x2217, 0x2217, "*"},
    {0x2218, 0x2222, Unknown},
    {0x2223, 0x2223, "|"},
    {0x2224, 0x223B, Unknown},
    {0x223C, 0x223C, "~"},
    {0x223D, 0x225F, Unknown},
    {0x2260, 0x2260, "!="},
    {0x2261, 0x2263, Unknown},
    {0x2264, 0x2264, "<="},
    {0x2265, 0x2265, ">="},
    {0x2266, 0x245F, Unknown},  // operators, technical signs, control pictures
    {0x2500, 0x27F4, Unknown},  // box drawing, shapes, symbols, dingbats
    {0x27F5, 0x27F5, "<-"},
    {0x27F6, 0x27F6, "->"},
    {0x27F7, 0x27F7, "<->"},
    {0x27F8, 0x27F8, "<=="},
    {0x27F9, 0x27F9, "==>"},
    {0x27FA, 0x27FA, "<==>"},
    {0x27FB, 0x29FF, Unknown},
    {0x2B00, 0x2BFF, Unknown},
    {0x2E80, 0x2FDF, Unknown},  // CJK radicals
    {0x3000, 0x3000, Blank},
    {0x3040, 0x30FF, Unknown},  // kana
    {0x3100, 0x318F, Unknown},  // Bopomofo, Hangul compatibility letters
    {0x3400, 0x4DBF, Unknown},  // CJK ideographs
    {0x4E00, 0x9FFF, Unknown},
    {0xA000, 0xA4CF, Unknown},  // Yi
    {0xAC00, 0xD7AF, Unknown},  // Hangul syllables
    {0xF900, 0xFAFF, Unknown},  // CJK compatibility ideographs
    {0xFB50, 0xFDFF, Unknown},  // Arabic presentation forms
    {0xFE00, 0xFE0F, Vanishes},  // variation selectors
    {0xFE70, 0xFEFE, Unknown},
    {0xFEFF, 0xFEFF, Vanishes},
    {0x1F000, 0x1F0FF, Unknown},  // game symbols
    {0x1F300, 0x1FAFF, Unknown},  // pictographs and emoji
    {0x20000, 0x3FFFF, Unknown},  // CJK ideographs beyond the first plane
    {0xE0000, 0xE0FFF, Vanishes},  // tags and variation selectors
};

constexpr bool SortedAndDisjoint() {
  for (std::size_t i = 1; i < std::size(Ranges); ++i)
    if (Ranges[i].First <= Ranges[i - 1].Last || Ranges[i].First > Ranges[i].Last) return false;
  return true;
}
static_assert(SortedAndDisjoint());

// The vowel signs, viramas and nasal marks of the Indic blocks, which stand at the same places in
// each block of 128; they add nothing to the '?' of the letter they sit on.
bool IsIndicSign(char32_t c) {
  if (c < 0x0900 || c > 0x0D7F) return false;
  const char32_t at = c & 0x7F;
  return at <= 0x03 || (at >= 0x3A && at <= 0x4F && at != 0x3D) || (at >= 0x51 && at <= 0x57) || at == 0x62 ||
         at == 0x63;
}

}  // namespace

std::optional<std::string_view> KnownSpelling(char32_t code_point) {
  const TRange* range = std::upper_bound(std::begin(Ranges), std::end(Ranges), code_point,
                                         [](char32_t c, const TRange& r) { return c < r.First; });
  if (range == std::begin(Ranges) || (--range)->Last < code_point) return std::nullopt;
  if (range->Spelling == Unknown && IsIndicSign(code_point)) return Vanishes;
  return range->Spelling;
}

bool IsInvisibleFormat(char32_t c) {
  return c == 0x00AD || c == 0x034F || c == 0x061C || (c >= 0x180B && c <= 0x180F) || (c >= 0x200C && c <= 0x200F) ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) || (c >= 0x2066 && c <= 0x206F) ||
         (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || (c >= 0xE0000 && c <= 0xE0FFF);
}

}  // namespace platform
