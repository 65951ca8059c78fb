#pragma once
// A sink that keeps what is written in memory: for tools, benchmarks and tests that look at a
// voice's samples.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sound/sink.h"

namespace sound {

class TMemorySink final : public TSink {
 public:
  bool Write(const TPcmFormat& format, std::span<const std::uint8_t> samples) override {
    Format = format;
    Samples.insert(Samples.end(), samples.begin(), samples.end());
    ++Writes;
    return true;
  }

  // The format of the last write.
  TPcmFormat Format;
  std::vector<std::uint8_t> Samples;
  std::size_t Writes = 0;
};

}  // namespace sound
