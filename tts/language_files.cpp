/*
 * Works out the paths of the language files and loads them in a fixed order, stopping at the first
 * that fails.
 */
#include "tts/language_files.h"

#include <filesystem>
#include <utility>

#include "platform/paths.h"
#include "tts/letter_rules.h"
#include "tts/normalizer.h"
#include "tts/prosody.h"
#include "tts/timing.h"
#include "tts/transcription.h"
#include "tts/tts_folder.h"

namespace tts {

TLanguageFiles FindLanguageFiles(std::string folder, std::string base) {
  if (folder.empty()) folder = TtsFolder() + "/";
  if (base.empty()) base = "portug";
  folder = platform::WithSlash(std::move(folder));
  // Only the rules file is looked for; the other four paths follow its folder unchecked.
  if (!std::filesystem::exists(folder + base + ".nrl")) folder += "tarlatts/";
  const std::string path = folder + base;
  return {path + ".nrl", path + ".exc", path + ".abr", path + ".pro", path + ".dfn"};
}

std::string LoadLanguageFiles(const TLanguageFiles& files) {
  ClearRules();
  ReleaseDiphoneList();
  if (!LoadLexicon(files.Rules, files.Exceptions)) return "Erro na base de dados de portugu\xEAs";
  if (!LoadAbbreviations(files.Abbreviations)) return "Erro no arquivo de abreviaturas";
  // The message below is split because 'd' is a hex digit and would otherwise be read into the
  // \xF3 escape.
  if (!LoadProsodyConfig(files.Prosody) || !LoadDiphoneList(files.Diphones))
    return "Erro no arquivo de pros\xF3" "dia";
  return "";
}

}  // namespace tts
