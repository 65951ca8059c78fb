#include "platform/ffmpeg_libraries.h"

namespace platform {

TFfmpegLibraries FfmpegLibraries() {
  return {LoadOnFirstUse<TAvFormatLibrary>(LIVRAUD_AVFORMAT_LIBRARY), LoadOnFirstUse<TAvCodecLibrary>(LIVRAUD_AVCODEC_LIBRARY),
          LoadOnFirstUse<TAvUtilLibrary>(LIVRAUD_AVUTIL_LIBRARY)};
}

}  // namespace platform
