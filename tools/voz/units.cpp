#include "tools/voz/units.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>

#include "platform/strings.h"
#include "tools/voz/sound.h"
#include "tools/voz/speaker.h"

namespace voz {

namespace {

// Onsets of the rule outputs and their eSpeak phonemes.
const std::vector<std::pair<std::string, std::string>> kOnsets = {
    {"b", "b"},   {"d", "d"},    {"f", "f"},     {"g", "g"},   {"j", "Z"},   {"k", "k"},
    {"l", "l"},   {"m", "m"},    {"n", "n"},     {"p", "p"},   {"r", "*"},   {"s", "s"},
    {"t", "t"},   {"v", "v"},    {"x", "S"},     {"z", "z"},   {"nh", "n^"}, {"ly", "lj"},
    {"rr", "x"},  {"tch", "tS"}, {"dj", "dZ"},   {"ks", "ks"}, {"kw", "kw"}, {"gw", "gw"},
};

// Vowels with their marks: the part of the unit name and the eSpeak phoneme.
struct TNucleus {
  std::string letter, suffix, phoneme;
};
const std::vector<TNucleus> kNuclei = {
    {"a", "", "a"},      {"e", "", "E"},      {"i", "", "i"},      {"o", "", "O"},      {"u", "", "u"},
    {"a", "CIRC", "&"},  {"e", "CIRC", "e"},  {"i", "CIRC", "i"},  {"o", "CIRC", "o"},  {"u", "CIRC", "u"},
    {"a", "TIL", "&~"},  {"e", "TIL", "e~"},  {"i", "TIL", "i~"},  {"o", "TIL", "o~"},  {"u", "TIL", "u~"},
};

const std::vector<std::pair<std::string, std::string>> kGlides = {{"w", "w"}, {"y", "j"}};

// A unit between neutral syllables, stressed: it starts at the third phoneme of the rendering
// and ends where the final "t&" begins.
std::string Carrier(const std::string& unit, bool stressed_vowel_first) {
  return stressed_vowel_first ? "t'a" + unit + "t&" : "t&" + unit + "t&";
}

}  // namespace

std::vector<TUnit> UnitInventory() {
  std::map<std::string, TUnit> units;
  auto add = [&](const std::string& name, const std::string& phonemes, const std::string& carrier) {
    std::string key = platform::AsciiUpper(name);
    if (key.size() <= 8) units.emplace(key, TUnit{key, phonemes, carrier});
  };
  add("$r", "r", Carrier("r", true));  // r closing a syllable (before the onset r, the tap)
  add("$nn", "N", Carrier("N", true));
  for (const TNucleus& v : kNuclei) {
    add("$" + v.letter + v.suffix, v.phoneme, Carrier("'" + v.phoneme, false));
    for (const auto& [onset, ph] : kOnsets)
      add("$" + onset + v.letter + v.suffix, ph + "'" + v.phoneme, Carrier(ph + "'" + v.phoneme, false));
    for (const auto& [glide, gph] : kGlides)
      add("$" + v.letter + glide + v.suffix, v.phoneme + gph, Carrier("'" + v.phoneme + gph, false));
    // A syllable of a vowel closed by r ("ar" in "harpa") is too short to be split.
    if (v.suffix.empty()) add("$" + v.letter + "r", v.phoneme + "r", Carrier("'" + v.phoneme + "r", false));
  }
  for (const auto& [glide, gph] : kGlides) add("$" + glide, gph, Carrier(gph, true));
  for (const auto& [onset, ph] : kOnsets) add("$" + onset, ph, Carrier(ph, true));
  std::vector<TUnit> list;
  for (auto& [name, unit] : units) list.push_back(unit);
  return list;
}

bool BuildDiphoneDatabase(const std::string& folder) {
  std::vector<TUnit> units = UnitInventory();
  std::vector<TSound> cut(units.size());
  float peak = 0;
  for (std::size_t i = 0; i < units.size(); ++i) {
    std::vector<TPhonemeMark> marks;
    TSound sound = SpeakPhonemes(units[i].carrier, marks);
    // The rendering's phonemes: t & <unit...> t & (pauses "_" follow); or t a <unit...> t &.
    std::size_t end_mark = marks.size();
    for (std::size_t m = marks.size(); m-- > 0;)
      if (marks[m].phoneme == "t") {
        end_mark = m;
        break;
      }
    if (marks.size() < 5 || end_mark <= 2 || end_mark == marks.size()) {
      std::cerr << "gerarvoz: unexpected rendering of unit " << units[i].name << " [[" << units[i].carrier << "]]\n";
      return false;
    }
    std::size_t begin = marks[2].sample, end = std::min(marks[end_mark].sample, sound.size());
    if (end <= begin) {
      std::cerr << "gerarvoz: empty unit " << units[i].name << "\n";
      return false;
    }
    cut[i].assign(sound.begin() + long(begin), sound.begin() + long(end));
    Fade(cut[i], kRate / 400);
    for (float v : cut[i]) peak = std::max(peak, std::fabs(v));
  }
  std::ofstream index(folder + "/DIFONES2.IND", std::ios::binary | std::ios::trunc);
  std::ofstream samples(folder + "/DIFONES2.DIF", std::ios::binary | std::ios::trunc);
  std::uint32_t offset = 0;
  for (std::size_t i = 0; i < units.size(); ++i) {
    // One gain for the whole database keeps the units' natural loudness relative to each other.
    for (float& v : cut[i]) v *= 0.9f / peak;
    std::vector<std::uint8_t> bytes = ToBytes(cut[i]);
    if (bytes.size() > 0xFFFF) bytes.resize(0xFFFF);
    char record[15] = {};
    record[0] = char(units[i].name.size());
    units[i].name.copy(record + 1, 8);
    record[9] = char(bytes.size() & 0xFF);
    record[10] = char(bytes.size() >> 8);
    for (int b = 0; b < 4; ++b) record[11 + b] = char((offset >> (8 * b)) & 0xFF);
    index.write(record, sizeof record);
    samples.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    offset += std::uint32_t(bytes.size());
  }
  return bool(index) && bool(samples);
}

}  // namespace voz
