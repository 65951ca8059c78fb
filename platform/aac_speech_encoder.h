#pragma once
// The AAC encoder a voice is encoded with: mono at the voice's rate, a constant quality that keeps
// speech clear, and the encoder's fast search. The parts of a book, encoded apart, and the file
// they are joined in share these settings.
#include "platform/ffmpeg_libraries.h"

namespace platform {

// False when the libraries are missing or the encoder cannot be opened at that rate.
bool OpenSpeechAac(TCodec& codec, int rate);

}  // namespace platform
