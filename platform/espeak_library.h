#pragma once
// eSpeak NG's functions, from its library loaded on first use rather than linked: the library and
// the sound libraries it needs would add milliseconds to every start of the programs, while most
// runs never speak with it.
#include <espeak-ng/speak_lib.h>

#include "platform/shared_library.h"

namespace platform {

// Loaded is set when the library and every function were found.
struct TEspeakLibrary : TRunTimeLibrary {
  LIVRAUD_LIBRARY_FUNCTION(Initialize, espeak_Initialize);
  LIVRAUD_LIBRARY_FUNCTION(SetSynthCallback, espeak_SetSynthCallback);
  LIVRAUD_LIBRARY_FUNCTION(Terminate, espeak_Terminate);
  LIVRAUD_LIBRARY_FUNCTION(ListVoices, espeak_ListVoices);
  LIVRAUD_LIBRARY_FUNCTION(SetVoiceByName, espeak_SetVoiceByName);
  LIVRAUD_LIBRARY_FUNCTION(GetCurrentVoice, espeak_GetCurrentVoice);
  LIVRAUD_LIBRARY_FUNCTION(SetParameter, espeak_SetParameter);
  LIVRAUD_LIBRARY_FUNCTION(Synth, espeak_Synth);
  LIVRAUD_LIBRARY_FUNCTION(Synchronize, espeak_Synchronize);
  LIVRAUD_LIBRARY_FUNCTION(TextToPhonemes, espeak_TextToPhonemes);
};

// Loaded on the first call.
const TEspeakLibrary& EspeakLibrary();
// The file name it is loaded by (its SONAME).
const char* EspeakLibraryFile();

}  // namespace platform
