// The built-in diphone voice's transcription of Windows-1252 text with the project's rules and
// exceptions.
#include <cstdint>
#include <cstdlib>

#include "engines/diphone_transcribe.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool loaded =
      engines::LoadDiphoneRules(fuzz::WriteScratchFile("regras.rgr", fuzz::ProjectTextAsCp1252("data/difones/regras.rgr"))) &&
      engines::LoadDiphoneExceptions(fuzz::WriteScratchFile("portug.exc", fuzz::ProjectTextAsCp1252("data/difones/portug.exc")));
  if (!loaded) std::abort();
  engines::DiphoneTranscribe(std::string(fuzz::AsText(data, size)));
  return 0;
}
