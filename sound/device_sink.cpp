/*
 * Passes a voice's samples to the wave output and answers questions about its queue and keys from
 * that output's shared state.
 */
#include "sound/device_sink.h"

#include <utility>

#include "console/message_pump.h"
#include "sound/wave.h"

namespace sound {

bool TDeviceSink::Write(const TPcmFormat& format, std::span<const std::uint8_t> samples) {
  if (speed_ == TSpeed::kAsSet)
    return PlayPcm(samples.data(), samples.size(), format.Rate, format.Channels, format.Bits) == 0;
  bool fast = false, compress = false;
  // The swaps switch both settings off for this call and keep the user's values in the locals, to
  // be put back afterwards.
  std::swap(fast, FastPlayback);
  std::swap(compress, CompressPlayback);
  int result = PlayPcm(samples.data(), samples.size(), format.Rate, format.Channels, format.Bits);
  FastPlayback = fast;
  CompressPlayback = compress;
  return result == 0;
}

std::size_t TDeviceSink::Room() {
  // Counts whole free blocks: three unqueued ones give 3 * WaveBlockSize bytes.
  return static_cast<std::size_t>(MaxBlocks - QueuedBlocks) * WaveBlockSize;
}

bool TDeviceSink::Busy() { return WavePlaying(); }

void TDeviceSink::Drain() {
  while (WavePlaying()) console::WaitMessage();
}

void TDeviceSink::Stop() { StopWave(); }

bool TDeviceSink::StopsOnKey() { return StopOnKey; }

bool TDeviceSink::Finish() {
  Drain();
  return true;
}

}  // namespace sound
