#pragma once
// A part of an audiobook's AAC track in a file of its own: 16-bit mono samples encoded through
// libavcodec as they are written, the packets kept, each as its length (two bytes, little-endian)
// and its bytes. Parts encoded at the same time on several threads are joined afterwards in one
// track without encoding them again.
//
// The first packet of a part is the encoder's priming: decoded after the packet before it, it
// gives the frame that comes before the part's first sample, so a part joins cleanly where both
// that frame and the previous part's last frame are silent.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The samples an AAC frame holds, and so a packet decodes to.
constexpr std::size_t kAacFrame = 1024;

class TAacPartWriter {
 public:
  TAacPartWriter();
  ~TAacPartWriter();
  TAacPartWriter(const TAacPartWriter&) = delete;
  TAacPartWriter& operator=(const TAacPartWriter&) = delete;

  // Creates the file; false when FFmpeg's libraries are missing, AAC has no such rate or the
  // file cannot be created.
  bool Open(const std::string& path, int rate);
  // False once a write has failed; later calls do nothing.
  bool Write(const std::int16_t* samples, std::size_t count);
  // Fills the last frame with silence, flushes the encoder and closes the file; false when any
  // write failed. Nothing happens when the file is not open.
  bool Close();
  // Packets written since Open: one for the priming, one per frame begun, one for the flush.
  std::uint64_t Packets() const { return packets_; }

 private:
  struct TEncoder;
  bool Encode(bool last);
  bool Drain();
  void Release();

  std::unique_ptr<TEncoder> encoder_;
  std::FILE* file_ = nullptr;
  std::size_t filled_ = 0;  // samples waiting in the frame being filled
  std::uint64_t packets_ = 0, frames_ = 0;
  bool failed_ = false;
};

// The packets of a part's file, one after the other.
class TAacPartReader {
 public:
  TAacPartReader() = default;
  ~TAacPartReader();
  TAacPartReader(const TAacPartReader&) = delete;
  TAacPartReader& operator=(const TAacPartReader&) = delete;

  bool Open(const std::string& path);
  // The next packet into `packet`; false at the file's end or when the file is cut short (see
  // Failed).
  bool Next(std::vector<std::uint8_t>& packet);
  bool Failed() const { return failed_; }

 private:
  std::FILE* file_ = nullptr;
  bool failed_ = false;
};

}  // namespace platform
