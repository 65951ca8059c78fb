#include "tts/timing.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <unordered_set>

#include "platform/strings.h"
#include "tts/prosody.h"
#include "tts/text_file.h"

namespace tts {
namespace {

// Diphones of the voice, stored in lower case so that lookups ignore letter case.
std::unordered_set<std::string> Diphones;
// The last phoneme sent; it carries over from one utterance to the next.
std::string CurrentName;

constexpr int kStressLengthening = 145;
// Declination: each stressed word of a sentence lowers the pitch of the next ones by this many
// semitones, down to the floor below the sentence's start.
constexpr double kDeclinationStep = 0.6;
constexpr int kDeclinationSteps = 7;
constexpr char kSyllableMark = '\xA8';

bool IsNameChar(char c) {
  return c == '2' || c == '@' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool HasDiphone(const std::string& first, const std::string& second) {
  return Diphones.count(platform::AsciiLower(first + "-" + second)) > 0;
}

// State of one BuildMbrolaLines call, shared by its steps.
struct TLineBuilder {
  double pitch_factor = 1.0;
  double duration_factor = 1.0;
  std::string previous_name = "_";
  int lengthening = 100;
  std::string levels = "555";
  int stress_state = 0;
  size_t word_length = 0;
  int stressed_words = 0;     // since the sentence began
  int declination_steps = 0;  // of the current word
  std::vector<std::string> out;

  // "position hz" of a level, or empty when its table entry is 0.
  std::string Target(const char* position, char level) const {
    int percent = level >= '0' && level <= '9' ? HertzPercent(level - '0') : 0;
    if (percent == 0) return "";
    const double declination = std::exp2(-kDeclinationStep * declination_steps / 12.0);
    auto hz = static_cast<long long>(std::trunc(percent * pitch_factor * BaseHertz() * declination)) / 100;
    return std::string(position) + " " + std::to_string(hz);
  }

  std::string PitchTarget(bool last_in_word) {
    if (stress_state == 0) {
      stress_state = 1;
      return Target("50", levels[0]);
    }
    if (stress_state == 2) {
      stress_state = 3;
      if (!last_in_word) return Target("80", levels[1]);
      // A word that ends on its stressed vowel ("bem", "café") reaches its end level inside it.
      const std::string stressed = Target("40", levels[1]), end = Target("100", levels[2]);
      return stressed.empty() || end.empty() ? stressed + end : stressed + " " + end;
    }
    if (stress_state == 3 && last_in_word) return Target("50", levels[2]);
    return "";
  }

  // A comment entry begins a token: a phrase boundary (no token text) starts the declination
  // afresh, a word takes the steps of the stressed words before it.
  void BeginToken(bool boundary) {
    if (boundary) stressed_words = 0;
    declination_steps = std::min(stressed_words, kDeclinationSteps);
  }

  void BridgeMissingDiphone(bool entry_empty) {
    if (CurrentName.empty()) return;
    if (!HasDiphone(previous_name, CurrentName)) {
      if (previous_name == "r2" && HasDiphone("r2", "_"))
        out.emplace_back("_ 50");
      else if (HasDiphone(previous_name, "y"))
        out.emplace_back("y 50");
      else
        out.emplace_back("_ 50");
    }
    if (!entry_empty) previous_name = CurrentName;
  }

  std::string PhonemeLine(std::string e, bool last_in_word) {
    if (e[0] == '>') {
      lengthening = kStressLengthening;
      e.erase(0, 1);
      if (!e.empty() && e[0] == kSyllableMark) e.erase(0, 1);
      stress_state = 2;
      ++stressed_words;
    } else if (e[0] == kSyllableMark) {
      e.erase(0, 1);
      lengthening = 100;
    }
    long long d;  // wide enough for any int duration lengthened
    if (!e.empty() && e[0] == '_') {
      if (e == "_") e = "_ 100";
      if (e.size() > 1 && e[1] == ' ')  // blanks before the digits skipped, anything after ignored
        d = std::clamp<long long>(std::strtoll(e.c_str() + 2, nullptr, 10), INT_MIN, INT_MAX);
      else
        d = PhonemeDuration(e);
      e = "_";
    } else {
      d = PhonemeDuration(e);
      if (stress_state < 2) {
        if (word_length > 13)
          d = d * 80 / 100;
        else if (word_length > 9)
          d = d * 90 / 100;
      }
    }
    CurrentName = e;
    auto duration = static_cast<long long>(std::trunc(d * lengthening * duration_factor)) / 100;
    e += " " + std::to_string(duration);
    std::string target = PitchTarget(last_in_word);
    if (!target.empty()) e += " " + target;
    return e;
  }
};

}  // namespace

bool LoadDiphoneList(const std::string& path) {
  ReleaseDiphoneList();
  std::vector<std::string> lines;
  if (!ReadTextLines(path, lines)) return false;
  for (const std::string& raw : lines) {
    const std::string line(platform::Trim(raw, platform::kBlankAndTab));
    if (line.empty() || line[0] == '!' || line[0] == '*' || line[0] == ';') continue;
    // Takes the first two names and ignores the rest: "a - b2 120" is stored as "a-b2".
    size_t i = 0;
    while (i < line.size() && IsNameChar(line[i])) ++i;
    std::string first = line.substr(0, i);
    while (i < line.size() && !IsNameChar(line[i])) ++i;
    size_t start = i;
    while (i < line.size() && IsNameChar(line[i])) ++i;
    Diphones.insert(platform::AsciiLower(first + "-" + line.substr(start, i - start)));
  }
  return true;
}

void ReleaseDiphoneList() { Diphones.clear(); }

std::vector<std::string> BuildMbrolaLines(const std::vector<std::string>& phonemes,
                                          double pitch_factor, double duration_factor) {
  TLineBuilder b;
  b.pitch_factor = pitch_factor;
  b.duration_factor = duration_factor;
  b.out.reserve(phonemes.size() + phonemes.size() / 4);
  for (size_t i = 0; i < phonemes.size(); ++i) {
    const std::string& entry = phonemes[i];
    const bool last_in_word = i + 1 == phonemes.size() || phonemes[i + 1].empty();
    std::string line;
    if (entry.empty()) {
      b.lengthening = 100;
      CurrentName.clear();
    } else if (entry[0] == ';' && entry.size() >= 5 && entry[4] == '|') {
      b.levels = entry.substr(1, 3);
      line.assign(1, ';').append(entry, 5);
      b.word_length = line.size();
      b.stress_state = 0;
      b.BeginToken(entry.size() == 5);
    } else {
      line = b.PhonemeLine(entry, last_in_word);
    }
    b.BridgeMissingDiphone(entry.empty());
    b.out.push_back(std::move(line));
  }
  return std::move(b.out);
}

}  // namespace tts
