#include "platform/espeak_library.h"

#include "platform/shared_library.h"

namespace platform {

namespace {

TEspeakLibrary LoadEspeak() {
  TEspeakLibrary api;
  void* library = LoadSharedLibrary(LIVRAUD_ESPEAK_LIBRARY);
  api.Loaded = library && FindLibraryFunction(library, "espeak_Initialize", api.Initialize) &&
               FindLibraryFunction(library, "espeak_SetSynthCallback", api.SetSynthCallback) &&
               FindLibraryFunction(library, "espeak_Terminate", api.Terminate) &&
               FindLibraryFunction(library, "espeak_ListVoices", api.ListVoices) &&
               FindLibraryFunction(library, "espeak_SetVoiceByName", api.SetVoiceByName) &&
               FindLibraryFunction(library, "espeak_GetCurrentVoice", api.GetCurrentVoice) &&
               FindLibraryFunction(library, "espeak_SetParameter", api.SetParameter) &&
               FindLibraryFunction(library, "espeak_Synth", api.Synth) &&
               FindLibraryFunction(library, "espeak_Synchronize", api.Synchronize) &&
               FindLibraryFunction(library, "espeak_TextToPhonemes", api.TextToPhonemes);
  return api;
}

}  // namespace

const char* EspeakLibraryFile() { return LIVRAUD_ESPEAK_LIBRARY; }

const TEspeakLibrary& EspeakLibrary() {
  static const TEspeakLibrary api = LoadEspeak();
  return api;
}

}  // namespace platform
