#include "platform/espeak_library.h"

namespace platform {

const TEspeakLibrary& EspeakLibrary() { return LoadOnFirstUse<TEspeakLibrary>(LIVRAUD_ESPEAK_LIBRARY); }

}  // namespace platform
