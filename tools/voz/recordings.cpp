/*
 * Speaks texts into pairs of WAVE files, one at normal speed in the folder and one at fast speed
 * in its rapido subfolder, and checks such files against their texts. RecordPrompts trims each
 * rendering to its speech, levels it and writes it. CheckRecordings speaks the texts again with
 * the same PromptVoicing and compares the lengths, so the two must agree on how a name is spoken.
 * The speaker is not opened here.
 */
#include "tools/voz/recordings.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>

#include "book/lvmsg.h"
#include "platform/cp1252.h"
#include "tools/voz/sound.h"
#include "tools/voz/speaker.h"
#include "tts/text_file.h"

namespace voz {

namespace {

// The speech of a rendering, whole from its first phoneme to the end of its last one, with
// 10 ms of what lies around it, faded at both ends.
TSound KeepSpeech(const TSpeech& speech) {
  auto [begin, end] = SpeechSpan(speech);
  if (begin == end) return {};
  constexpr std::size_t kMargin = kRate / 100;
  begin = begin > kMargin ? begin - kMargin : 0;
  end = std::min(speech.sound.size(), end + kMargin);
  TSound kept(speech.sound.begin() + long(begin), speech.sound.begin() + long(end));
  // The fades take 27 samples and the margin 110, so the speech stays whole wherever the sound has
  // room for the full margin.
  Fade(kept, kRate / 400);
  return kept;
}

// Windows-1252 capital letters: A-Z, Š Œ Ž Ÿ and À-Þ but ×.
bool IsCapitalLetter(int code) {
  return (code >= 'A' && code <= 'Z') || code == 138 || code == 140 || code == 142 || code == 159 ||
         (code >= 192 && code <= 222 && code != 215);
}

// The character code of a character's name ("_65"), or -1.
int CharacterCode(const std::string& name) {
  // Names such as "_a1" or a lone "_" give -1, which is outside the ranges of IsCapitalLetter; the
  // digits must make a number that fits an int.
  if (name.size() < 2 || name[0] != '_' || name.find_first_not_of("0123456789", 1) != std::string::npos) return -1;
  return std::stoi(name.substr(1));
}

// The samples of a recording, which WriteWave gives a header of 44 bytes.
std::size_t DataBytes(const std::string& wave) {
  std::error_code error;
  // A missing file counts as 0 samples instead of throwing, so the check can report it as too
  // short.
  std::uintmax_t size = std::filesystem::file_size(wave, error);
  return error || size < 44 ? 0 : std::size_t(size - 44);
}

}  // namespace

TPrompts ReadPromptFile(const std::string& path) {
  TPrompts entries;
  std::vector<std::string> lines;
  tts::ReadTextLines(path, lines);
  for (const std::string& line : lines) {
    std::size_t tab = line.find('\t');
    if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
    entries.emplace_back(line.substr(0, tab), line.substr(tab + 1));
  }
  return entries;
}

TVoicing PromptVoicing(const std::string& name, int words_per_minute) {
  TVoicing voicing{words_per_minute};
  // "_65" (A) is spoken at pitch 70, "_97" (a) at the default 50.
  if (IsCapitalLetter(CharacterCode(name))) voicing.pitch = 70;
  return voicing;
}

bool RecordPrompts(const TPrompts& prompts, const std::string& folder) {
  std::filesystem::create_directories(folder + "/rapido");
  for (const auto& [name, text] : prompts) {
    TSound normal = KeepSpeech(Speak(text, PromptVoicing(name, kNormalRate)));
    TSound fast = KeepSpeech(Speak(text, PromptVoicing(name, kFastRate)));
    // Both speeds are checked before either is written, but the files of earlier prompts stay when
    // a later one fails.
    if (normal.empty() || fast.empty()) {
      std::cerr << "gerarvoz: no sound for " << name << " \"" << text << "\"\n";
      return false;
    }
    Normalise(normal);
    Normalise(fast);
    if (!WriteWave(folder + "/" + name + ".wav", normal) || !WriteWave(folder + "/rapido/" + name + ".wav", fast)) {
      std::cerr << "gerarvoz: cannot write " << folder << "/" << name << ".wav\n";
      return false;
    }
  }
  return true;
}

bool RecordDialTones(const std::string& folder) {
  std::filesystem::create_directories(folder + "/rapido");
  for (char key : std::string("0123456789*#")) {
    // An asterisk may not stand in a Windows file name; DialTone still gets the star itself.
    std::string name = std::string("dtmf_") + (key == '*' ? 'X' : key) + ".wav";
    if (!WriteWave(folder + "/" + name, DialTone(key, 0.15)) ||
        !WriteWave(folder + "/rapido/" + name, DialTone(key, 0.08)))
      return false;
  }
  return true;
}

TPrompts CataloguePrompts() {
  TPrompts prompts;
  for (const book::TMessage& m : book::MessageCatalogue())
    prompts.emplace_back(m.Key, platform::Cp1252ToUtf8(m.Text));
  return prompts;
}

int CheckRecordings(const std::string& sources, const std::string& suite, std::ostream& report) {
  TPrompts characters = ReadPromptFile(sources + "/prompts/caracteres.txt");
  TPrompts letters = characters, words = ReadPromptFile(sources + "/prompts/letras.txt");
  letters.insert(letters.end(), words.begin(), words.end());
  int faults = 0;
  constexpr std::size_t kTolerance = kRate / 100;
  for (const auto& [folder, prompts] : {std::pair{suite + "/som/letras", letters}, {suite + "/som/livraud", CataloguePrompts()}})
    for (const auto& [name, text] : prompts)
      for (auto [subfolder, rate] : {std::pair{"/", kNormalRate}, {"/rapido/", kFastRate}}) {
        auto [begin, end] = SpeechSpan(Speak(text, PromptVoicing(name, rate)));
        std::size_t recorded = DataBytes(folder + subfolder + name + ".wav");
        // The tolerance is added on the left because the sizes are unsigned and a difference could
        // wrap. For speech of 5000 samples, a recording of 4890 passes and one of 4889 is a fault.
        if (recorded + kTolerance < end - begin) {
          report << folder << subfolder << name << ".wav: " << recorded << " samples, its speech " << end - begin << "\n";
          ++faults;
        }
      }
  // What is heard of a name: the phonemes spoken and whether it is a capital's (higher).
  std::map<std::string, std::string> heard;
  for (const auto& [name, text] : characters) {
    TVoicing voicing = PromptVoicing(name, kNormalRate);
    // The higher voice is part of the key, so a capital and its small letter may share their
    // phonemes without a fault.
    std::string sounds = voicing.pitch == TVoicing{}.pitch ? "" : "(higher) ";
    for (const TPhonemeMark& m : Speak(text, voicing).marks)
      if (!m.phoneme.empty() && m.phoneme[0] != '_') sounds += m.phoneme + " ";
    // The first name with these sounds stays in the map, so three alike make two faults.
    auto [it, added] = heard.emplace(sounds, name);
    if (!added) {
      report << name << " \"" << text << "\" sounds like " << it->second << ": " << sounds << "\n";
      ++faults;
    }
  }
  report << faults << " faults in the recordings\n";
  return faults == 0 ? 0 : 1;
}

}  // namespace voz
