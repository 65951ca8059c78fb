#include "tools/voz/units.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>

#include "platform/strings.h"
#include "tools/voz/sound.h"

namespace voz {

namespace {

// A part of a unit name as the rules write it, and its eSpeak mnemonics.
struct TPart {
  std::string name, phonemes;
};

// Onsets; clusters write their second consonant in upper case, which the player's segmenter
// does not split.
const std::vector<TPart> kOnsets = {
    {"", ""},       {"b", "b"},     {"d", "d"},     {"f", "f"},     {"g", "g"},     {"j", "Z"},
    {"k", "k"},     {"l", "l"},     {"m", "m"},     {"n", "n"},     {"p", "p"},     {"r", "*"},
    {"s", "s"},     {"t", "t"},     {"v", "v"},     {"x", "S"},     {"z", "z"},     {"nh", "n^"},
    {"ly", "l^"},   {"rr", "x"},    {"tch", "tS"},  {"dj", "dZ"},   {"kw", "kw"},   {"gw", "gw"},
    {"bR", "bR"},   {"pR", "pR"},   {"tR", "tR"},   {"dR", "dR"},   {"kR", "kR"},   {"gR", "gR"},
    {"fR", "fR"},   {"vR", "vR"},   {"bL", "bl"},   {"pL", "pl"},   {"kL", "kl"},   {"gL", "gl"},
    {"fL", "fl"},   {"tL", "tl"},
};

// Nuclei: open e and o, closed ones with H, nasal ones with N.
const std::vector<TPart> kNuclei = {
    {"a", "a"},    {"e", "E"},    {"eH", "e"},   {"i", "i"},    {"o", "O"},   {"oH", "o"},
    {"u", "u"},    {"aN", "&~"},  {"eN", "e~"},  {"iN", "i~"},  {"oN", "o~"}, {"uN", "u~"},
};

// Nuclei followed by a glide (Y as in "pai", W as in "meu" or an l closing the syllable).
const std::vector<TPart> kDiphthongs = {
    {"aY", "aI"},  {"aW", "aU"},   {"eY", "EI"},  {"eW", "EU"},    {"eHY", "eI"}, {"eHW", "eU"},
    {"iW", "iU"},  {"oY", "OI"},   {"oW", "OU"},  {"oHY", "oI"},   {"oHW", "ow"}, {"uY", "uI"},
    {"uW", "uw"},  {"aNW", "&U~"}, {"aNY", "&~j"}, {"eNY", "eIN"}, {"oNY", "o~j"}, {"uNY", "u~j"},
};

// The unstressed ends of words: reduced a, e (as i) and o (as u), -am and -em.
const std::vector<TPart> kFinals = {
    {"a", "&"}, {"i", "I"}, {"u", "U"}, {"aNW", "&U~"}, {"eNY", "eIN"},
};

// Lone consonants: closing a syllable (s, z, r) or between other consonants.
const std::vector<TPart> kConsonants = {
    {"b", "b"}, {"d", "d"}, {"f", "f"}, {"g", "g"}, {"j", "Z"}, {"k", "k"}, {"l", "l"}, {"m", "m"},
    {"n", "n"}, {"p", "p"}, {"r", "r"}, {"s", "s"}, {"t", "t"}, {"v", "v"}, {"x", "S"}, {"z", "z"},
};

// How the prosodic classes are spoken, each as a monotone: unstressed syllables (no class
// letter), stressed ones (T) slower and a little higher, the unstressed end of a word (F) a
// little lower; near enough (about 100, 104 and 96 Hz) that units of any two classes meet within
// 1.5 semitones, the stress heard by its length.
constexpr TVoicing kPretonic{185, 60, 0}, kStressed{150, 63, 0}, kFinal{185, 57, 0};

// Whether an onset goes with a nucleus: tch and dj are only made before an i.
bool Fits(const TPart& onset, const TPart& nucleus) {
  return (onset.name != "tch" && onset.name != "dj") || nucleus.name[0] == 'i';
}

constexpr std::size_t kPeriod = kRate / 70;  // the longest pitch period of the voice

// A rising zero crossing at or before (backwards) or at or after (forwards) position p, within
// one pitch period; p itself when there is none.
std::size_t RisingZero(const TSound& s, std::size_t p, bool backwards, std::size_t limit) {
  for (std::size_t k = 0; k < kPeriod; ++k) {
    std::size_t n = backwards ? p - k : p + k;
    if (backwards ? n <= limit : n >= limit) break;
    if (n > 0 && n < s.size() && s[n - 1] < 0 && s[n] >= 0) return n;
  }
  return p;
}

}  // namespace

std::vector<TUnit> UnitInventory() {
  std::map<std::string, TUnit> units;
  auto add = [&](const std::string& name, const std::string& carrier, std::size_t before, std::size_t after,
                 const TVoicing& voicing) {
    std::string key = "$" + platform::AsciiUpper(name);
    if (key.size() > 8) {
      std::cerr << "gerarvoz: unit name too long: " << key << "\n";
      return;
    }
    units.emplace(key, TUnit{key, carrier, before, after, voicing});
  };
  auto syllables = [&](const std::vector<TPart>& nuclei) {
    for (const TPart& onset : kOnsets)
      for (const TPart& nucleus : nuclei) {
        if (!Fits(onset, nucleus)) continue;
        std::string name = onset.name + nucleus.name;
        // Pretonic: before the stressed syllable of the carrier word.
        add(name, "t&-" + onset.phonemes + nucleus.phonemes + "t'at&", 2, 4, kPretonic);
        add(name + "T", "t&-" + onset.phonemes + "'" + nucleus.phonemes + "t&", 2, 2, kStressed);
      }
  };
  syllables(kNuclei);
  syllables(kDiphthongs);
  for (const TPart& onset : kOnsets)
    for (const TPart& end : kFinals)
      if (Fits(onset, end)) add(onset.name + end.name + "F", "t'a-" + onset.phonemes + end.phonemes + " t&t'a", 2, 4, kFinal);
  for (const TPart& c : kConsonants) {
    // Closing a syllable before a t, or (the others) released into a short vowel.
    bool coda = c.name == "s" || c.name == "z" || c.name == "r";
    if (coda) add(c.name, "t'a" + c.phonemes + "t&", 2, 2, kPretonic);
    else add(c.name, "t'a" + c.phonemes + "&t&", 2, 3, kPretonic);
  }
  std::vector<TUnit> list;
  for (auto& [name, unit] : units) list.push_back(unit);
  return list;
}

TSound CutUnit(const TSpeech& rendering, const TUnit& unit) {
  std::vector<const TPhonemeMark*> spoken;
  for (const TPhonemeMark& m : rendering.marks)
    if (!m.phoneme.empty() && m.phoneme[0] != '_') spoken.push_back(&m);
  if (spoken.size() < unit.before + unit.after + 1) return {};
  const TSound& s = rendering.sound;
  std::size_t begin = std::min(spoken[unit.before]->sample, s.size());
  std::size_t end = std::min(spoken[spoken.size() - unit.after]->sample, s.size());
  if (end <= begin) return {};
  float peak = 0;
  for (std::size_t i = begin; i < end; ++i) peak = std::max(peak, std::fabs(s[i]));
  // eSpeak NG marks a voiceless stop at its burst: its closure, the silence before, is the
  // unit's too.
  const std::string& first = spoken[unit.before]->phoneme;
  if (first == "p" || first == "t" || first == "k" || first == "tS") {
    std::size_t limit = begin > kRate / 12 ? begin - kRate / 12 : 0;
    while (begin > limit && std::fabs(s[begin - 1]) < 0.01f * peak) --begin;
  }
  // The silence of the next consonant's closure is not part of the unit.
  while (end > begin + 1 && std::fabs(s[end - 1]) < 0.02f * peak) --end;
  end = RisingZero(s, end, true, begin);
  if (std::fabs(s[begin]) >= 0.02f * peak) begin = RisingZero(s, begin, false, end);
  if (end <= begin) return {};
  TSound cut(s.begin() + long(begin), s.begin() + long(end));
  int in = std::min<int>(kRate / 1000, int(cut.size() / 4)), out = std::min<int>(kRate / 500, int(cut.size() / 4));
  for (int i = 0; i < in; ++i) cut[std::size_t(i)] *= float(i) / float(in);
  for (int i = 0; i < out; ++i) cut[cut.size() - 1 - std::size_t(i)] *= float(i) / float(out);
  return cut;
}

bool BuildDiphoneDatabase(const std::string& folder) {
  std::vector<TUnit> units = UnitInventory();
  std::vector<TSound> cut(units.size());
  std::vector<float> peaks(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    cut[i] = CutUnit(SpeakPhonemes(units[i].carrier, units[i].voicing), units[i]);
    if (cut[i].empty()) {
      std::cerr << "gerarvoz: unexpected rendering of unit " << units[i].name << " [[" << units[i].carrier << "]]\n";
      return false;
    }
    for (float v : cut[i]) peaks[i] = std::max(peaks[i], std::fabs(v));
  }
  float peak = *std::max_element(peaks.begin(), peaks.end());
  // A unit that hardly sounds was cut where its phoneme is not.
  for (std::size_t i = 0; i < units.size(); ++i)
    if (peaks[i] < 0.02f * peak) {
      std::cerr << "gerarvoz: unit " << units[i].name << " has no sound in [[" << units[i].carrier << "]]\n";
      return false;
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
