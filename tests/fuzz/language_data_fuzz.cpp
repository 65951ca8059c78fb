// The loaders of the front end's language files: the first byte chooses the file the rest of
// the input replaces (rules, exceptions, abbreviations, prosody, diphone list); the others are
// the project's. A sample text then runs through the whole front end with what was loaded.
#include <cstdint>
#include <string>

#include "tests/fuzz/language_files.h"
#include "tts/front_end.h"

namespace {

const std::string kSample = platform::Utf8ToCp1252(
    "Às 10h30 o Dr. Silva leu 2 capítulos, é claro; depois — pasmem! — 1.234,5 páginas (sem pausa) "
    "na 3ª edição do Sr. Lúcio, até às 23:59 de 31/12/1999, por R$ 15,00?");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  fuzz::TLanguageFiles files = fuzz::ProjectLanguageFiles();
  std::string* replaced[] = {&files.Rules, &files.Exceptions, &files.Abbreviations, &files.Prosody, &files.Diphones};
  *replaced[data[0] % std::size(replaced)] = fuzz::WriteScratchFile("language.file", fuzz::AsText(data + 1, size - 1));
  if (fuzz::LoadLanguageFiles(files)) tts::RunFrontEnd(kSample, "mbrola");
  return 0;
}
