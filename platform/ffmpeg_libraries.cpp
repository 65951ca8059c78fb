#include "platform/ffmpeg_libraries.h"

namespace platform {

const TFfmpegLibraries& Av() {
  static const TFfmpegLibraries libraries{LoadOnFirstUse<TAvFormatLibrary>(LIVRAUD_AVFORMAT_LIBRARY),
                                          LoadOnFirstUse<TAvCodecLibrary>(LIVRAUD_AVCODEC_LIBRARY),
                                          LoadOnFirstUse<TAvUtilLibrary>(LIVRAUD_AVUTIL_LIBRARY)};
  return libraries;
}

}  // namespace platform
