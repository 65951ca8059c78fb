#include "tools/voz/mbrola_voice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <tuple>

#include "platform/espeak_voice.h"
#include "platform/mbrola/voice_format.h"
#include "tools/voz/pitch_marks.h"
#include "tools/voz/rate_conversion.h"

namespace voz {

namespace {

constexpr int kVoiceRate = 16000;
constexpr int kSpeakingRate = 150;   // words per minute
constexpr int kEspeakPitch = 78;     // eSpeak's pitch setting: about 120 Hz at a level pitch
constexpr int kMargin = kVoiceRate / 50;      // 20 ms kept beyond the cut points
constexpr int kSilentHalf = kVoiceRate / 50;  // 20 ms: the silent half of a unit at a pause

enum class TKind { Vowel, Reduced, Glide, Consonant, Silence };

struct TPhoneme {
  const char* name;
  const char* espeak;  // eSpeak NG's pt-br mnemonic
  TKind kind;
  TVoicing voicing;
  // eSpeak's variant, for a pair in which the first mnemonic leaves the phoneme no time
  // (eSpeak drops an "l" before a consonant or a glide).
  const char* variant = nullptr;
};

constexpr TVoicing kVoiced = TVoicing::Voiced, kVoiceless = TVoicing::Voiceless, kJudged = TVoicing::Judged;

const TPhoneme kInventory[] = {
    {"a", "a", TKind::Vowel, kVoiced},          {"a2", "&", TKind::Reduced, kVoiced},
    {"e", "e", TKind::Vowel, kVoiced},          {"eh", "E", TKind::Vowel, kVoiced},
    {"i", "i", TKind::Vowel, kVoiced},          {"o", "o", TKind::Vowel, kVoiced},
    {"oh", "O", TKind::Vowel, kVoiced},         {"u", "u", TKind::Vowel, kVoiced},
    {"i2", "y", TKind::Reduced, kVoiced},       {"u2", "U", TKind::Reduced, kVoiced},
    {"an", "&~", TKind::Vowel, kVoiced},        {"en", "e~", TKind::Vowel, kVoiced},
    {"in", "i~", TKind::Vowel, kVoiced},        {"on", "o~", TKind::Vowel, kVoiced},
    {"un", "u~", TKind::Vowel, kVoiced},        {"y", "j", TKind::Glide, kVoiced},
    {"w", "w", TKind::Glide, kVoiced},          {"p", "p", TKind::Consonant, kVoiceless},
    {"b", "b", TKind::Consonant, kJudged},      {"t", "t", TKind::Consonant, kVoiceless},
    {"d", "d", TKind::Consonant, kJudged},      {"k", "k", TKind::Consonant, kVoiceless},
    {"g", "g", TKind::Consonant, kJudged},      {"tx", "tS", TKind::Consonant, kVoiceless},
    {"dj", "dZ", TKind::Consonant, kJudged},    {"f", "f", TKind::Consonant, kVoiceless},
    {"v", "v", TKind::Consonant, kJudged},      {"s", "s", TKind::Consonant, kVoiceless},
    {"z", "z", TKind::Consonant, kJudged},      {"x", "S", TKind::Consonant, kVoiceless},
    {"j", "Z", TKind::Consonant, kJudged},      {"m", "m", TKind::Consonant, kVoiced},
    {"n", "n", TKind::Consonant, kVoiced},      {"nh", "n^", TKind::Consonant, kVoiced},
    {"l", "l", TKind::Consonant, kVoiced, "l#"}, {"lh", "l^", TKind::Consonant, kVoiced},
    {"r", "*", TKind::Consonant, kVoiced},      {"rr", "x", TKind::Consonant, kJudged},
    {"r2", "r", TKind::Consonant, kJudged},     {"s2", "s", TKind::Consonant, kVoiceless},
    {"_", "", TKind::Silence, kVoiceless},
};

bool IsVowel(const TPhoneme& p) { return p.kind == TKind::Vowel || p.kind == TKind::Reduced; }

struct TBuiltUnit {
  std::string first, second;
  std::vector<float> samples;
  std::vector<TPitchMark> marks;
  std::size_t begin = 0, boundary = 0, end = 0;
};

// The logatome of a pair: a neutral sound before the first phoneme and after the second ("t" next
// to a vowel, "a" next to anything else), full vowels stressed, all phonemes kept apart by '|'
// so that eSpeak does not read two of them as one. Tells where the pair stands in the list.
std::vector<std::string> Logatome(const TPhoneme& x, const TPhoneme& y, bool variant, std::size_t& at) {
  std::vector<std::string> list;
  auto spoken = [&](const TPhoneme& p) {
    return std::string(p.kind == TKind::Vowel ? "'" : "") + (variant && p.variant ? p.variant : p.espeak);
  };
  if (x.kind != TKind::Silence) {
    list.push_back(IsVowel(x) ? "t" : "a");
    list.push_back(spoken(x));
  }
  at = list.size();
  if (y.kind != TKind::Silence) {
    list.push_back(spoken(y));
    if (IsVowel(y)) {
      list.push_back("t");
      list.push_back("&");
    } else {
      list.push_back("a");
    }
  }
  return list;
}

std::string Unstressed(std::string mnemonic) {
  if (!mnemonic.empty() && mnemonic[0] == '\'') mnemonic.erase(0, 1);
  return mnemonic;
}

// Where each phoneme of the logatome starts (22050 Hz samples), and where the one after the last
// listed starts: eSpeak's own marks (';' after a palatal sound) belong to the phoneme before.
bool PhonemeStarts(const platform::TVoiceOutput& out, const std::vector<std::string>& list,
                   std::vector<std::size_t>& starts) {
  starts.clear();
  for (const platform::TVoiceEvent& e : out.Events) {
    if (e.Kind != platform::TVoiceEvent::TKind::Phoneme || e.Phoneme == ";") continue;
    if (starts.size() < list.size() && e.Phoneme == Unstressed(list[starts.size()]))
      starts.push_back(e.Sample);
    else if (starts.size() == list.size() && (starts.empty() || e.Sample > starts.back()))
      starts.push_back(e.Sample);
  }
  if (list.empty()) return false;
  if (starts.size() == list.size()) starts.push_back(out.Samples.size());
  return starts.size() == list.size() + 1;
}

std::size_t ToVoiceRate(std::size_t sample, int rate) {
  return std::size_t(std::llround(double(sample) * kVoiceRate / rate));
}

// The silent unit between two pauses.
TBuiltUnit SilentUnit(double period) {
  TBuiltUnit unit{"_", "_", std::vector<float>(2 * kMargin + 2 * kSilentHalf, 0.0f), {}, kMargin,
                  kMargin + kSilentHalf, kMargin + 2 * kSilentHalf};
  for (double at = 0; at < double(unit.samples.size()); at += period) unit.marks.push_back({std::size_t(at), false});
  return unit;
}

bool CutUnit(const TPhoneme& x, const TPhoneme& y, bool variant, double pitch, TBuiltUnit& unit) {
  std::size_t at = 0;
  std::vector<std::string> list = Logatome(x, y, variant, at);
  std::string text;
  for (const std::string& p : list) text += (text.empty() ? "" : "|") + p;
  platform::TVoiceOutput out;
  std::vector<std::size_t> starts;
  if (!platform::EspeakSynthesize(text, true, out) || !PhonemeStarts(out, list, starts)) {
    std::cerr << "gerarvoz: unexpected rendering of [[" << text << "]] for " << x.name << "-" << y.name << "\n";
    return false;
  }
  // Positions at 16 kHz, in the rendering.
  auto at16 = [&](std::size_t i) { return ToVoiceRate(starts[i], out.Rate); };
  long begin, boundary, end;
  if (x.kind == TKind::Silence) {
    boundary = long(at16(at));
    begin = boundary - kSilentHalf;
  } else {
    boundary = long(at16(at));
    begin = (long(at16(at - 1)) + boundary) / 2;
  }
  if (y.kind == TKind::Silence)
    end = boundary + kSilentHalf;
  else
    end = (boundary + long(at16(at + 1))) / 2;
  if (!(begin < boundary && boundary < end)) {
    if (!variant && (x.variant || y.variant)) return CutUnit(x, y, true, pitch, unit);
    std::cerr << "gerarvoz: empty half in [[" << text << "]] for " << x.name << "-" << y.name << "\n";
    return false;
  }
  // The stretch [begin - margin, end + margin) converted to 16 kHz (silence beyond the rendering).
  long first16 = begin - kMargin, last16 = end + kMargin;
  long first = long(std::floor(double(first16) * out.Rate / kVoiceRate));
  long last = first + long(std::ceil(double(last16 - first16) * out.Rate / kVoiceRate)) + 1;
  unit.first = x.name;
  unit.second = y.name;
  unit.samples = ConvertRate(out.Samples, first, last, out.Rate, kVoiceRate);
  unit.samples.resize(std::size_t(last16 - first16), 0.0f);
  unit.begin = std::size_t(kMargin);
  unit.boundary = std::size_t(boundary - first16);
  unit.end = std::size_t(end - first16);
  // A pause side fades from silence or into it.
  std::vector<float>& s = unit.samples;
  if (x.kind == TKind::Silence)
    for (std::size_t i = 0; i < unit.boundary; ++i)
      s[i] *= i < unit.begin ? 0.0f : float(i - unit.begin) / float(unit.boundary - unit.begin);
  if (y.kind == TKind::Silence)
    for (std::size_t i = unit.boundary; i < s.size(); ++i)
      s[i] *= i >= unit.end ? 0.0f : float(unit.end - i) / float(unit.end - unit.boundary);
  unit.marks = FindPitchMarks(s, kVoiceRate, pitch, [&](std::size_t at) {
    return at < unit.boundary ? x.voicing : y.voicing;
  });
  return !unit.marks.empty();
}

double Loudness(const std::vector<float>& s, std::size_t at, std::size_t half) {
  std::size_t from = at > half ? at - half : 0, to = std::min(s.size(), at + half);
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

// Every phoneme gets one loudness at its middle, the median of the units it is cut in: each unit
// is scaled by a gain that goes from its first phoneme's correction to its second's, so that two
// units meeting in the middle of a phoneme meet at the same loudness.
void EvenOutLoudness(std::vector<TBuiltUnit>& units, double period) {
  const std::size_t half = std::size_t(period);
  std::map<std::string, std::vector<double>> heard;
  for (const TBuiltUnit& u : units) {
    heard[u.first].push_back(Loudness(u.samples, u.begin, half));
    heard[u.second].push_back(Loudness(u.samples, u.end, half));
  }
  std::map<std::string, double> target;
  for (auto& [name, values] : heard) {
    std::nth_element(values.begin(), values.begin() + long(values.size() / 2), values.end());
    target[name] = values[values.size() / 2];
  }
  auto gain = [&](const std::string& name, double loudness) {
    if (name == "_" || target[name] < 0.003 || loudness < 0.001) return 1.0;
    return std::clamp(target[name] / loudness, 0.33, 3.0);
  };
  for (TBuiltUnit& u : units) {
    double g0 = gain(u.first, Loudness(u.samples, u.begin, half));
    double g1 = gain(u.second, Loudness(u.samples, u.end, half));
    if (u.first == "_") g0 = g1;
    if (u.second == "_") g1 = g0;
    for (std::size_t i = 0; i < u.samples.size(); ++i) {
      double t = std::clamp((double(i) - double(u.begin)) / double(u.end - u.begin), 0.0, 1.0);
      u.samples[i] = float(u.samples[i] * (g0 + (g1 - g0) * t));
    }
  }
}

template <typename T>
void Put(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

bool WriteVoice(const std::string& path, const std::vector<TBuiltUnit>& units, double pitch) {
  float peak = 0;
  for (const TBuiltUnit& u : units)
    for (float v : u.samples) peak = std::max(peak, std::fabs(v));
  // One gain for the whole voice. The synthesizer's overlapping windows never add up to more
  // than one, so its output stays within the voice's peak.
  const float scale = peak > 0 ? 0.95f * 32767.0f / peak : 1.0f;
  std::string records, marks, samples;
  std::uint32_t mark_count = 0, sample_count = 0;
  for (const TBuiltUnit& u : units) {
    mbrola::TUnitRecord r{};
    u.first.copy(r.first, mbrola::kNameSize);
    u.second.copy(r.second, mbrola::kNameSize);
    r.sample_start = sample_count;
    r.sample_count = std::uint32_t(u.samples.size());
    r.mark_start = mark_count;
    r.mark_count = std::uint32_t(u.marks.size());
    r.begin = std::uint32_t(u.begin);
    r.boundary = std::uint32_t(u.boundary);
    r.end = std::uint32_t(u.end);
    Put(records, r);
    for (const TPitchMark& m : u.marks) Put(marks, std::uint32_t(m.position) | (m.voiced ? mbrola::kVoicedMark : 0u));
    for (float v : u.samples) Put(samples, std::int16_t(std::clamp(std::lround(v * scale), -32767L, 32767L)));
    mark_count += r.mark_count;
    sample_count += r.sample_count;
  }
  if (samples.size() % 4) samples.append(2, '\0');
  std::ostringstream info;
  info << "br4: Brazilian Portuguese diphone voice of LIVRAUD\n"
       << kVoiceRate << " Hz, 16 bits, mono; units spoken at a level pitch of " << std::lround(pitch) << " Hz\n"
       << "cut from eSpeak NG's pt-br voice speaking logatomes\n"
       << units.size() << " diphones of the phonemes";
  for (const std::string& name : VoicePhonemes()) info << ' ' << name;
  std::string text = info.str();

  mbrola::THeader h{};
  std::memcpy(h.magic, mbrola::kVoiceMagic, sizeof h.magic);
  h.version = mbrola::kVoiceVersion;
  h.sample_rate = kVoiceRate;
  h.natural_pitch = float(pitch);
  h.unit_count = std::uint32_t(units.size());
  h.units_offset = sizeof h;
  h.mark_count = mark_count;
  h.marks_offset = h.units_offset + std::uint32_t(records.size());
  h.sample_count = sample_count;
  h.samples_offset = h.marks_offset + std::uint32_t(marks.size());
  h.info_offset = h.samples_offset + std::uint32_t(samples.size());
  h.info_size = std::uint32_t(text.size());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(&h), sizeof h);
  file << records << marks << samples << text;
  return bool(file);
}

bool WriteDiphoneList(const std::string& path, const std::vector<TBuiltUnit>& units) {
  std::ofstream file(path, std::ios::trunc);
  file << "; Diphones of the voice br4, written by the voice-data builder from the units it holds.\n";
  for (const TBuiltUnit& u : units) file << u.first << '-' << u.second << '\n';
  return bool(file);
}

}  // namespace

std::vector<std::string> VoicePhonemes() {
  std::vector<std::string> names;
  for (const TPhoneme& p : kInventory) names.push_back(p.name);
  return names;
}

bool BuildMbrolaVoice(const std::string& folder) {
  if (!platform::EspeakOpen("pt-br")) {
    std::cerr << "gerarvoz: eSpeak NG's pt-br voice cannot be loaded\n";
    return false;
  }
  platform::EspeakSetRate(kSpeakingRate);
  platform::EspeakSetPitch(kEspeakPitch);
  platform::EspeakSetPitchRange(0);
  // The level pitch, measured on voiced sounds only.
  platform::TVoiceOutput vowel;
  platform::EspeakSynthesize("'a|m|'a|m|'a", true, vowel);
  double pitch = MeasurePitch(ConvertRate(vowel.Samples, 0, long(vowel.Samples.size()), vowel.Rate, kVoiceRate),
                              kVoiceRate);
  if (!(pitch > 60 && pitch < 250)) {
    std::cerr << "gerarvoz: eSpeak NG does not speak at a level pitch (" << pitch << " Hz)\n";
    return false;
  }
  std::vector<TBuiltUnit> units;
  for (const TPhoneme& x : kInventory)
    for (const TPhoneme& y : kInventory) {
      if (x.kind == TKind::Silence && y.kind == TKind::Silence) {
        units.push_back(SilentUnit(kVoiceRate / pitch));
        continue;
      }
      units.emplace_back();
      if (!CutUnit(x, y, false, pitch, units.back())) return false;
    }
  EvenOutLoudness(units, kVoiceRate / pitch);
  std::sort(units.begin(), units.end(), [](const TBuiltUnit& a, const TBuiltUnit& b) {
    return std::tie(a.first, a.second) < std::tie(b.first, b.second);
  });
  return WriteVoice(folder + "/br4", units, pitch) && WriteDiphoneList(folder + "/portug.dfn", units);
}

}  // namespace voz
