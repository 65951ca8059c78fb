/*
 * Both functions use one build-time name, so the name reported is the one loaded.
 */
#include "platform/espeak_library.h"

namespace platform {

const char* EspeakLibraryFile() { return LIVRAUD_ESPEAK_LIBRARY; }

const TEspeakLibrary& EspeakLibrary() { return LoadOnFirstUse<TEspeakLibrary>(LIVRAUD_ESPEAK_LIBRARY); }

}  // namespace platform
