/*
 * Writes a WAVE file whose header is rewritten once the length is known. Open puts down a header
 * for zero bytes, Append adds samples behind it and counts them, and Finish rewrites the header
 * with that count. Errors gather in failed_, which stays set until the next successful Open.
 */
#include "platform/wave_file_writer.h"

#include <unistd.h>

#include "platform/move_into_place.h"
#include "platform/wave_header.h"

namespace platform {

TWaveFileWriter::~TWaveFileWriter() {
  if (!file_) return;
  // Without Finish the samples count as abandoned: the temporary file goes and the target is never
  // touched. The other placements are completed instead.
  if (placement_ == TWavePlacement::kWhenComplete) {
    std::fclose(file_);
    ::unlink(temporary_.c_str());
  } else {
    Finish();
  }
}

bool TWaveFileWriter::WriteHeader() {
  std::uint8_t header[WaveHeaderSize];
  BuildWaveHeader(header, data_length_, rate_, channels_, bits_, channels_ * (bits_ / 8));
  // The position returns to the end so that the next Append continues after the samples instead of
  // overwriting them; the flush hands everything to the system for other readers.
  bool written = std::fseek(file_, 0, SEEK_SET) == 0 &&
                 std::fwrite(header, 1, sizeof header, file_) == sizeof header &&
                 std::fseek(file_, 0, SEEK_END) == 0 && std::fflush(file_) == 0;
  if (!written) failed_ = true;
  return written;
}

bool TWaveFileWriter::Open(const std::string& path, int rate, int bits, int channels,
                          TWavePlacement placement) {
  if (file_) return false;
  path_ = path;
  placement_ = placement;
  temporary_ = placement == TWavePlacement::kWhenComplete ? path + ".parcial" : path;
  file_ = std::fopen(temporary_.c_str(), "wb");
  if (!file_) return false;
  rate_ = rate;
  bits_ = bits;
  channels_ = channels;
  data_length_ = 0;
  failed_ = false;
  WriteHeader();
  return true;
}

bool TWaveFileWriter::Append(const void* data, std::size_t length) {
  if (!file_ || length == 0) return !failed_;
  if (std::fwrite(data, 1, length, file_) != length) failed_ = true;
  data_length_ += static_cast<std::uint32_t>(length);
  if (placement_ == TWavePlacement::kAlwaysWhole) WriteHeader();
  return !failed_;
}

bool TWaveFileWriter::Finish() {
  if (!file_) return false;
  WriteHeader();
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  if (placement_ != TWavePlacement::kWhenComplete) return !failed_;
  if (failed_ || !MoveIntoPlace(temporary_, path_)) {
    ::unlink(temporary_.c_str());
    return false;
  }
  return true;
}

}  // namespace platform
