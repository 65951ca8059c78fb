#include "platform/wave_file_writer.h"

#include <unistd.h>

#include <cstring>

#include "platform/move_into_place.h"

namespace platform {
namespace {

void PutLe(std::uint8_t* at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

void BuildPcmWaveHeader(std::uint8_t* header, std::uint32_t data_length, int rate, int bits,
                        int channels) {
  int frame = channels * (bits / 8);
  std::memcpy(header, "RIFF", 4);
  PutLe(header + 4, data_length + 36, 4);
  std::memcpy(header + 8, "WAVEfmt ", 8);
  PutLe(header + 16, 16, 4);
  PutLe(header + 20, 1, 2);
  PutLe(header + 22, channels, 2);
  PutLe(header + 24, rate, 4);
  PutLe(header + 28, rate * frame, 4);
  PutLe(header + 32, frame, 2);
  PutLe(header + 34, bits, 2);
  std::memcpy(header + 36, "data", 4);
  PutLe(header + 40, data_length, 4);
}

WaveFileWriter::~WaveFileWriter() {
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
  BuildPcmWaveHeader(header, 0, rate_, bits_, channels_);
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
  BuildPcmWaveHeader(header, data_length_, rate_, bits_, channels_);
  if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(header, 1, sizeof header, file_) != sizeof header)
    failed_ = true;
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  if (failed_ || !MoveIntoPlace(temporary_, path_)) {
    ::unlink(temporary_.c_str());
    return false;
  }
  return true;
}

}  // namespace platform
