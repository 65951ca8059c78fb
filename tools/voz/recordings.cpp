#include "tools/voz/recordings.h"

#include <filesystem>
#include <iostream>

#include "book/lvmsg.h"
#include "platform/cp1252.h"
#include "tools/voz/sound.h"
#include "tools/voz/speaker.h"
#include "tts/text_file.h"

namespace voz {

std::vector<std::pair<std::string, std::string>> ReadPromptFile(const std::string& path) {
  std::vector<std::pair<std::string, std::string>> entries;
  std::vector<std::string> lines;
  tts::ReadTextLines(path, lines);
  for (const std::string& line : lines) {
    std::size_t tab = line.find('\t');
    if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
    entries.emplace_back(line.substr(0, tab), line.substr(tab + 1));
  }
  return entries;
}

bool RecordPrompts(const std::vector<std::pair<std::string, std::string>>& prompts, const std::string& folder) {
  std::filesystem::create_directories(folder + "/rapido");
  for (const auto& [name, text] : prompts) {
    TSound normal = Trim(Speak(text, kNormalRate)), fast = Trim(Speak(text, kFastRate));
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
