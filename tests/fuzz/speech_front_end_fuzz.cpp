// The speech front end on Windows-1252 text: normaliser, phrase marks, pitch levels, phonemes
// and MBROLA lines, with the project's language files.
#include <cstdint>
#include <cstdlib>

#include "tests/fuzz/language_files.h"
#include "tts/front_end.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool loaded = fuzz::LoadLanguageFiles(fuzz::ProjectLanguageFiles());
  if (!loaded) std::abort();
  tts::RunFrontEnd(std::string(fuzz::AsText(data, size)), "mbrola");
  return 0;
}
