#include "tools/voz/recordings.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "book/lvmsg.h"
#include "platform/terminal.h"
#include "tools/voz/sound.h"
#include "tools/voz/speaker.h"

namespace voz {

std::vector<std::pair<std::string, std::string>> ReadPromptFile(const std::string& path) {
  std::vector<std::pair<std::string, std::string>> entries;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t tab = line.find('\t');
    if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
    entries.emplace_back(line.substr(0, tab), line.substr(tab + 1));
  }
  return entries;
}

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
  Fade(kept, kRate / 400);
  return kept;
}

}  // namespace

bool RecordPrompts(const std::vector<std::pair<std::string, std::string>>& prompts, const std::string& folder) {
  std::filesystem::create_directories(folder + "/rapido");
  for (const auto& [name, text] : prompts) {
    TSound normal = KeepSpeech(Speak(text, {kNormalRate})), fast = KeepSpeech(Speak(text, {kFastRate}));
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
    std::string name = std::string("dtmf_") + (key == '*' ? 'X' : key) + ".wav";
    if (!WriteWave(folder + "/" + name, DialTone(key, 0.15)) ||
        !WriteWave(folder + "/rapido/" + name, DialTone(key, 0.08)))
      return false;
  }
  return true;
}

std::vector<std::pair<std::string, std::string>> CataloguePrompts() {
  std::vector<std::pair<std::string, std::string>> prompts;
  for (const book::TMessage& m : book::MessageCatalogue())
    prompts.emplace_back(m.Key, platform::Cp1252ToUtf8(m.Text));
  return prompts;
}

}  // namespace voz
