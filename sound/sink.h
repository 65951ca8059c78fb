#pragma once
// Where a voice's samples go. Every voice (the built-in diphones, eSpeak NG, the own engine)
// renders blocks of PCM samples into a sink that its caller chooses: the sound device (with its
// capture), a WAVE file, an encoder. A sink that plays lets a waiting key silence it at once.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

namespace sound {

// Interleaved PCM: 8-bit samples are unsigned, 16-bit samples signed little-endian.
struct TPcmFormat {
  int Rate = 0;
  int Bits = 0;
  int Channels = 0;
  int BytesPerFrame() const { return Channels * (Bits / 8); }
  bool operator==(const TPcmFormat&) const = default;
};

class TSink {
 public:
  virtual ~TSink() = default;
  // Takes samples of the format; they are copied or consumed before this returns. False when
  // they could not be taken (a write failed, or a format the sink does not hold).
  virtual bool Write(const TPcmFormat& format, std::span<const std::uint8_t> samples) = 0;
  // Bytes Write takes now without waiting.
  virtual std::size_t Room() { return std::numeric_limits<std::size_t>::max(); }
  // What was written is still being delivered (heard).
  virtual bool Busy() { return false; }
  // Returns once what was written has been delivered, or a key has silenced it.
  virtual void Drain() {}
  // Drops at once what has not been delivered.
  virtual void Stop() {}
  // A waiting key is to silence what this sink delivers (a file is written whole).
  virtual bool StopsOnKey() { return false; }
  // Ends the output (a file's header completed and the file in place); false when anything
  // written was lost.
  virtual bool Finish() { return true; }
};

}  // namespace sound
