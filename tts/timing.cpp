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
  double pitchFactor = 1.0;
  double durationFactor = 1.0;
  std::string previousName = "_";
  int lengthening = 100;
  std::string levels = "555";
  int stressState = 0;
  size_t wordLength = 0;
  int stressedWords = 0;     // since the sentence began
  int declinationSteps = 0;  // of the current word
  std::vector<std::string> out;

  // "position hz" of a level, or empty when its table entry is 0.
  std::string Target(const char* position, char level) const {
    int percent = level >= '0' && level <= '9' ? HertzPercent(level - '0') : 0;
    if (percent == 0) return "";
    const double declination = std::exp2(-kDeclinationStep * declinationSteps / 12.0);
    auto hz = static_cast<long long>(std::trunc(percent * pitchFactor * BaseHertz() * declination)) / 100;
    return std::string(position) + " " + std::to_string(hz);
  }

  std::string PitchTarget(bool lastInWord) {
    if (stressState == 0) {
      stressState = 1;
      return Target("50", levels[0]);
    }
    if (stressState == 2) {
      stressState = 3;
      if (!lastInWord) return Target("80", levels[1]);
      // A word that ends on its stressed vowel ("bem", "café") reaches its end level inside it.
      const std::string stressed = Target("40", levels[1]), end = Target("100", levels[2]);
      return stressed.empty() || end.empty() ? stressed + end : stressed + " " + end;
    }
    if (stressState == 3 && lastInWord) return Target("50", levels[2]);
    return "";
  }

  // A comment entry begins a token: a phrase boundary (no token text) starts the declination
  // afresh, a word takes the steps of the stressed words before it.
  void BeginToken(bool boundary) {
    if (boundary) stressedWords = 0;
    declinationSteps = std::min(stressedWords, kDeclinationSteps);
  }

  void BridgeMissingDiphone(bool entryEmpty) {
    if (CurrentName.empty()) return;
    if (!HasDiphone(previousName, CurrentName)) {
      if (previousName == "r2" && HasDiphone("r2", "_"))
        out.emplace_back("_ 50");
      else if (HasDiphone(previousName, "y"))
        out.emplace_back("y 50");
      else
        out.emplace_back("_ 50");
    }
    if (!entryEmpty) previousName = CurrentName;
  }

  std::string PhonemeLine(std::string e, bool lastInWord) {
    if (e[0] == '>') {
      lengthening = kStressLengthening;
      e.erase(0, 1);
      if (!e.empty() && e[0] == kSyllableMark) e.erase(0, 1);
      stressState = 2;
      ++stressedWords;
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
      if (stressState < 2) {
        if (wordLength > 13)
          d = d * 80 / 100;
        else if (wordLength > 9)
          d = d * 90 / 100;
      }
    }
    CurrentName = e;
    auto duration = static_cast<long long>(std::trunc(d * lengthening * durationFactor)) / 100;
    e += " " + std::to_string(duration);
    std::string target = PitchTarget(lastInWord);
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
                                          double pitchFactor, double durationFactor) {
  TLineBuilder b;
  b.pitchFactor = pitchFactor;
  b.durationFactor = durationFactor;
  b.out.reserve(phonemes.size() + phonemes.size() / 4);
  for (size_t i = 0; i < phonemes.size(); ++i) {
    const std::string& entry = phonemes[i];
    const bool lastInWord = i + 1 == phonemes.size() || phonemes[i + 1].empty();
    std::string line;
    if (entry.empty()) {
      b.lengthening = 100;
      CurrentName.clear();
    } else if (entry[0] == ';' && entry.size() >= 5 && entry[4] == '|') {
      b.levels = entry.substr(1, 3);
      line.assign(1, ';').append(entry, 5);
      b.wordLength = line.size();
      b.stressState = 0;
      b.BeginToken(entry.size() == 5);
    } else {
      line = b.PhonemeLine(entry, lastInWord);
    }
    b.BridgeMissingDiphone(entry.empty());
    b.out.push_back(std::move(line));
  }
  return std::move(b.out);
}

}  // namespace tts
