/*
 * Passes samples to one file writer and holds the whole file to the format given at opening;
 * Append is not reached for samples of another format.
 */
#include "sound/wave_file_sink.h"

namespace sound {

bool TWaveFileSink::Open(const std::string& path, const TPcmFormat& format,
                         platform::TWavePlacement placement) {
  format_ = format;
  return writer_.Open(path, format.Rate, format.Bits, format.Channels, placement);
}

bool TWaveFileSink::Write(const TPcmFormat& format, std::span<const std::uint8_t> samples) {
  return format == format_ && writer_.Append(samples.data(), samples.size());
}

bool TWaveFileSink::Finish() { return writer_.Finish(); }

}  // namespace sound
