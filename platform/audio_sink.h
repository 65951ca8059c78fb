#pragma once
// The kinds of sound output behind platform/audio.h.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "platform/wave_file_writer.h"

namespace platform {

struct TAudioFormat {
  int Rate = 0, Bits = 0, Channels = 0;
  int BytesPerFrame() const { return Channels * (Bits / 8); }
};

class TAudioSink {
 public:
  using Played = std::function<void(int block_number)>;
  virtual ~TAudioSink() = default;
  virtual int Open(const TAudioFormat& format) = 0;
  virtual void Close() = 0;
  virtual int Write(int block_number, const std::uint8_t* data, std::size_t length) = 0;
  // Every queued block is reported played before returning.
  virtual void Drop() = 0;
  virtual std::string Name() const = 0;
};

// Records what the capture output plays: the samples into a WAVE file (a new file, PATH with
// ".2", ".3" ... before its extension, each time the format changes) and one line per event
// into PATH.log: "open RATE BITS CHANNELS", "block NUMBER LENGTH", "drop NUMBER",
// "note TEXT", "close".
class TCaptureRecorder {
 public:
  explicit TCaptureRecorder(std::string path);
  ~TCaptureRecorder();
  TCaptureRecorder(const TCaptureRecorder&) = delete;
  TCaptureRecorder& operator=(const TCaptureRecorder&) = delete;
  void Open(const TAudioFormat& format);
  void Played(int block_number, const std::uint8_t* data, std::size_t length);
  void Dropped(int block_number);
  void Note(const std::string& text);
  void Close();

 private:
  void Log(const std::string& line);
  std::string path_;
  std::FILE* log_ = nullptr;
  TWaveFileWriter wave_;
  TAudioFormat segment_format_;
  int segments_ = 0;
};

// Returns nullptr when the PCM cannot be opened for the format.
std::unique_ptr<TAudioSink> OpenAlsaSink(const std::string& pcm_name, const TAudioFormat& format,
                                        TAudioSink::Played played);
// Blocks count as played at once or after their duration; with a capture path, played blocks
// go to a WAVE file and a log.
std::unique_ptr<TAudioSink> MakePacedSink(bool real_time, TCaptureRecorder* recorder,
                                         TAudioSink::Played played);
// The PCM name of the first ALSA output matching wanted without regard to case, or "".
std::string FindAlsaOutput(const std::string& wanted);

}  // namespace platform
