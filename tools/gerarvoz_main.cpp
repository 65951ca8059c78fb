// Voice-data builder: generates every recording and the diphone database the program plays,
// from eSpeak NG's Brazilian Portuguese voice, and checks the built-in voice.
//   gerarvoz --fontes DATA_DIR --saida SUITE_DATA_DIR   generate everything
//   gerarvoz --verificar WORD_LIST                      units the built-in voice lacks
//   gerarvoz --verificar-gravacoes DATA_DIR             recordings shorter than their speech,
//                                                       characters whose names sound alike
//   gerarvoz --demo TEXT_FILE WAVE_FILE                  the built-in voice reading a text
//   gerarvoz --mbrola FOLDER                             the own engine's voice br4 and portug.dfn
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/paths.h"
#include "tools/voz/check.h"
#include "tools/voz/mbrola_voice.h"
#include "tools/voz/recordings.h"
#include "tools/voz/speaker.h"
#include "tools/voz/units.h"

namespace {

int Generate(const std::string& sources, const std::string& target) {
  namespace fs = std::filesystem;
  if (!voz::OpenSpeaker()) {
    std::cerr << "gerarvoz: eSpeak NG's pt-br voice cannot be loaded\n";
    return 1;
  }
  std::string letters = target + "/som/letras", prompts = target + "/som/livraud", difones = target + "/som/difones";
  for (const std::string& folder : {letters, prompts, difones}) fs::create_directories(folder);
  auto entries = voz::ReadPromptFile(sources + "/prompts/caracteres.txt");
  auto words = voz::ReadPromptFile(sources + "/prompts/letras.txt");
  entries.insert(entries.end(), words.begin(), words.end());
  if (words.empty() || !voz::RecordPrompts(entries, letters) || !voz::RecordDialTones(letters) ||
      !voz::RecordPrompts(voz::CataloguePrompts(), prompts) || !voz::BuildDiphoneDatabase(difones))
    return 1;
  for (const char* name : {"regras.rgr", "portug.exc"})
    fs::copy_file(sources + "/difones/" + name, difones + "/" + name, fs::copy_options::overwrite_existing);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string a1 = argc > 1 ? argv[1] : "", a3 = argc > 3 ? argv[3] : "";
  if (argc == 5 && a1 == "--fontes" && a3 == "--saida") return Generate(argv[2], argv[4]);
  if (argc == 3 && a1 == "--verificar") return voz::CheckWordList(argv[2], std::cout);
  if (argc == 4 && a1 == "--demo") return voz::SpeakToFile(argv[2], argv[3]);
  if (argc == 3 && a1 == "--mbrola") return voz::BuildMbrolaVoice(argv[2]) ? 0 : 1;
  if (argc == 3 && a1 == "--verificar-gravacoes") {
    if (!voz::OpenSpeaker()) return 2;
    return voz::CheckRecordings(argv[2], platform::SuiteDataFolder(), std::cout);
  }
  std::cerr << "usage: gerarvoz --fontes DATA_DIR --saida SUITE_DATA_DIR | --verificar WORD_LIST | "
               "--demo TEXT_FILE WAVE_FILE | --verificar-gravacoes DATA_DIR | --mbrola FOLDER\n";
  return 2;
}
