#pragma once
// The one writer of PCM WAVE files: a header, then the samples as they arrive, and the header
// completed at the end. Where the file is while it grows depends on who reads it:
//   kWhenComplete  under a temporary name beside the target, put in place whole by Finish, so
//                  that an interrupted run never leaves half a file under the target's name;
//   kInPlace       under its own name from the start, with an empty header until Finish;
//   kAlwaysWhole   under its own name, its header rewritten after every append, so that the
//                  file can be read as a whole WAVE file at any moment (the capture output).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

enum class TWavePlacement { kWhenComplete, kInPlace, kAlwaysWhole };

class TWaveFileWriter {
 public:
  TWaveFileWriter() = default;
  ~TWaveFileWriter();
  TWaveFileWriter(const TWaveFileWriter&) = delete;
  TWaveFileWriter& operator=(const TWaveFileWriter&) = delete;

  // False when the file cannot be created; a header that could not be written shows in Failed.
  bool Open(const std::string& path, int rate, int bits, int channels,
            TWavePlacement placement = TWavePlacement::kWhenComplete);
  bool IsOpen() const { return file_ != nullptr; }
  // False once any write has failed.
  bool Append(const void* data, std::size_t length);
  bool Failed() const { return failed_; }
  // Completes the header and puts the file in place; false when any write failed.
  bool Finish();

 private:
  bool WriteHeader();
  std::FILE* file_ = nullptr;
  std::string path_, temporary_;
  TWavePlacement placement_ = TWavePlacement::kWhenComplete;
  int rate_ = 0, bits_ = 0, channels_ = 0;
  std::uint32_t data_length_ = 0;
  bool failed_ = false;
};

}  // namespace platform
