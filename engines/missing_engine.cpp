/*
 * Names, for the user, what an engine that would not open lacks. For the two system voice families
 * it first asks whether the shared library loaded, and blames the daemon or the voices only when
 * it did. Every kind other than 3 and 4 gets the eSpeak NG answer.
 */
#include "engines/missing_engine.h"

#include <string_view>

#include "platform/espeak_library.h"
#include "platform/speechd_client.h"
#include "platform/strings.h"
#include "tts/mbrola_driver.h"

namespace engines {

namespace {

// Debian names a library's package after its SONAME: libespeak-ng.so.1 is in libespeak-ng1,
// libfoo2.so.3 in libfoo2-3.
std::string PackageOf(std::string_view soname) {
  // "libfoo2.so.3" splits at 7 into "libfoo2" and "3". A name without ".so.", or starting with it,
  // comes back whole, so back() is not called on an empty string.
  const std::size_t suffix = soname.find(".so.");
  if (suffix == 0 || suffix == std::string_view::npos) return std::string(soname);
  const std::string name(soname.substr(0, suffix));
  const char* joint = platform::IsAsciiDigit(name.back()) ? "-" : "";
  return name + joint + std::string(soname.substr(suffix + 4));
}

std::string LibraryPart(const char* what, const char* soname) {
  return std::string("a biblioteca ") + what + " (" + soname + ", pacote " + PackageOf(soname) + ")";
}

}  // namespace

std::string MissingEnginePart(int kind) {
  switch (kind) {
    case 3:
      // A hex escape swallows every hex digit after it, so no digit or letter a to f may directly
      // follow \xF3.
      return "o sintetizador pr\xF3prio ou a sua voz (" + tts::MbrolaLibraryPath() + ")";
    case 4:
      if (!platform::SpeechdLibraryLoaded())
        return LibraryPart("do Speech Dispatcher", platform::SpeechdLibraryFile());
      return "o servidor do Speech Dispatcher, que n\xE3o respondeu (pacote speech-dispatcher)";
    default:
      if (!platform::EspeakLibrary().Loaded)
        return LibraryPart("do eSpeak NG", platform::EspeakLibraryFile());
      return "uma voz do eSpeak NG em portugu\xEAs (pacote espeak-ng-data)";
  }
}

}  // namespace engines
