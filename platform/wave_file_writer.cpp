/*
 * Streams samples to a temporary file behind a header that at first declares no data. Finish goes
 * back to write the real length, and only a file whose writes all succeeded is moved to the
 * target. A failed write does not stop the caller: failed_ remembers it until Finish.
 */
#include "platform/wave_file_writer.h"

#include <unistd.h>

#include <cstring>

#include "platform/move_into_place.h"
#include "platform/wave_header.h"

namespace platform {

WaveFileWriter::~WaveFileWriter() {
  // Finish clears file_, so a file still open here was never completed and is thrown away.
  if (!file_) return;
  std::fclose(file_);
  ::unlink(temporary_.c_str());
}

bool WaveFileWriter::Open(const std::string& path, int rate, int bits, int channels) {
  if (file_) return false;
  path_ = path;
  temporary_ = path + ".parcial";
  file_ = std::fopen(temporary_.c_str(), "wb");
  if (!file_) return false;
  rate_ = rate;
  bits_ = bits;
  channels_ = channels;
  data_length_ = 0;
  failed_ = false;
  std::uint8_t header[44];
  BuildWaveHeader(header, 0, rate_, channels_, bits_, channels_ * (bits_ / 8));
  failed_ = std::fwrite(header, 1, sizeof header, file_) != sizeof header;
  return true;
}

void WaveFileWriter::Append(const void* data, std::size_t length) {
  if (!file_ || length == 0) return;
  if (std::fwrite(data, 1, length, file_) != length) failed_ = true;
  data_length_ += static_cast<std::uint32_t>(length);
}

bool WaveFileWriter::Finish() {
  if (!file_) return false;
  std::uint8_t header[44];
  BuildWaveHeader(header, data_length_, rate_, channels_, bits_, channels_ * (bits_ / 8));
  if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(header, 1, sizeof header, file_) != sizeof header)
    failed_ = true;
  // fclose flushes the remaining buffer, so a full disk may show only here, before the move.
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  if (failed_ || !MoveIntoPlace(temporary_, path_)) {
    ::unlink(temporary_.c_str());
    return false;
  }
  return true;
}

}  // namespace platform
