#pragma once
// A WAVE file as a sink, written by the one WAVE writer (platform/wave_file_writer.h).
#include <string>

#include "platform/wave_file_writer.h"
#include "sound/sink.h"

namespace sound {

class TWaveFileSink final : public TSink {
 public:
  // False when the file cannot be created.
  bool Open(const std::string& path, const TPcmFormat& format,
            platform::TWavePlacement placement = platform::TWavePlacement::kWhenComplete);
  bool IsOpen() const { return writer_.IsOpen(); }
  // A header that could not be written, or a write that failed.
  bool Failed() const { return writer_.Failed(); }
  // False for samples of another format than the file's, or when a write failed.
  bool Write(const TPcmFormat& format, std::span<const std::uint8_t> samples) override;
  bool Finish() override;

 private:
  platform::TWaveFileWriter writer_;
  TPcmFormat format_;
};

}  // namespace sound
