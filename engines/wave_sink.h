#pragma once
// The wave output as the system voices see it. The speech start-up fills it in with the wave
// output's own operations, so that a voice's audio goes to the same device, stops on the same
// keys and reaches the same capture as every other sound of the program.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace engines {

struct TWaveSink {
  // Queues PCM samples; called only with as many bytes as room() allows, so it never waits.
  std::function<void(const std::uint8_t* data, std::size_t length, int rate, int channels, int bits)> play;
  // Bytes that play() takes now without waiting.
  std::function<std::size_t()> room;
  // Anything queued is still sounding.
  std::function<bool()> playing;
  // Drops everything queued at once.
  std::function<void()> stop;
  // A waiting key silences speech (on for the whole run).
  std::function<bool()> stop_on_key;
};

}  // namespace engines
