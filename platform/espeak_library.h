#pragma once
// eSpeak NG's functions, from its library loaded on first use rather than linked: the library and
// the sound libraries it needs would add milliseconds to every start of the programs, while most
// runs never speak with it.
#include <espeak-ng/speak_lib.h>

namespace platform {

struct TEspeakLibrary {
  decltype(&espeak_Initialize) Initialize = nullptr;
  decltype(&espeak_SetSynthCallback) SetSynthCallback = nullptr;
  decltype(&espeak_Terminate) Terminate = nullptr;
  decltype(&espeak_ListVoices) ListVoices = nullptr;
  decltype(&espeak_SetVoiceByName) SetVoiceByName = nullptr;
  decltype(&espeak_GetCurrentVoice) GetCurrentVoice = nullptr;
  decltype(&espeak_SetParameter) SetParameter = nullptr;
  decltype(&espeak_Synth) Synth = nullptr;
  decltype(&espeak_Synchronize) Synchronize = nullptr;
  decltype(&espeak_TextToPhonemes) TextToPhonemes = nullptr;
  bool Loaded = false;  // every function found; false when the library or one of them is missing
};

// Loaded on the first call.
const TEspeakLibrary& EspeakLibrary();
// The file name it is loaded by (its SONAME).
const char* EspeakLibraryFile();

}  // namespace platform
