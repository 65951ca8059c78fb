#pragma once
// The sound device as a sink: samples go through the wave output (sound/wave.h) to the device
// the settings choose, or to its capture, and a waiting key silences them.
#include "sound/sink.h"

namespace sound {

class TDeviceSink final : public TSink {
 public:
  // kAsSet: the wave output's speed switches (FastPlayback, CompressPlayback) apply;
  // kAsRecorded: they are held off while the samples are handed over, for a voice that sets
  // its own speed.
  enum class TSpeed { kAsSet, kAsRecorded };
  explicit TDeviceSink(TSpeed speed = TSpeed::kAsSet) : speed_(speed) {}

  bool Write(const TPcmFormat& format, std::span<const std::uint8_t> samples) override;
  std::size_t Room() override;
  bool Busy() override;
  void Drain() override;
  void Stop() override;
  bool StopsOnKey() override;
  bool Finish() override;

 private:
  TSpeed speed_;
};

}  // namespace sound
