/*
 * Builds the three FFmpeg function tables once, in a static of Av(), and silences FFmpeg's logging
 * on each call that finds all three loaded.
 */
#include "platform/ffmpeg_libraries.h"

namespace platform {

const TFfmpegLibraries& Av() {
  static const TFfmpegLibraries libraries{LoadOnFirstUse<TAvFormatLibrary>(LIVRAUD_AVFORMAT_LIBRARY),
                                          LoadOnFirstUse<TAvCodecLibrary>(LIVRAUD_AVCODEC_LIBRARY),
                                          LoadOnFirstUse<TAvUtilLibrary>(LIVRAUD_AVUTIL_LIBRARY)};
  if (libraries.Loaded()) libraries.Util.av_log_set_level(AV_LOG_QUIET);
  return libraries;
}

}  // namespace platform
