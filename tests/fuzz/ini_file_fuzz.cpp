// The settings file reader and writer on a file whose bytes are the input: keys of the suite are
// read, one is written (replaced or added) and read back.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/ini.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::WriteScratchFile("Audira.ini", fuzz::AsText(data, size));
  for (const char* key : {"VELOCIDADE", "SAIDADEAUDIO", "FALANDO"})
    platform::ReadProfileString("TRADUTOR", key, "padrão", path, 80);
  if (!platform::WriteProfileString("Tradutor", "velocidade", "7", path)) std::abort();
  if (platform::ReadProfileString("TRADUTOR", "VELOCIDADE", "", path, 80) != "7") std::abort();
  return 0;
}
