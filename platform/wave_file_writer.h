#pragma once
// Writing a PCM WAVE file as its samples arrive. The file is written under a temporary name
// beside the target and put in place whole when finished, so that an interrupted run never
// leaves half a file under the target's name.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

class WaveFileWriter {
 public:
  WaveFileWriter() = default;
  ~WaveFileWriter();
  WaveFileWriter(const WaveFileWriter&) = delete;
  WaveFileWriter& operator=(const WaveFileWriter&) = delete;

  // False when the temporary file cannot be created.
  bool Open(const std::string& path, int rate, int bits, int channels);
  bool IsOpen() const { return file_ != nullptr; }
  void Append(const void* data, std::size_t length);
  // Completes the header and puts the file in place; false when any write failed.
  bool Finish();

 private:
  std::FILE* file_ = nullptr;
  std::string path_, temporary_;
  int rate_ = 0, bits_ = 0, channels_ = 0;
  std::uint32_t data_length_ = 0;
  bool failed_ = false;
};

}  // namespace platform
