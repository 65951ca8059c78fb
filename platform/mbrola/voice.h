#pragma once
// A diphone voice file mapped into memory: opening it reads no samples, so starting the
// synthesizer costs the same whatever the size of the voice.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/mapped_file.h"
#include "platform/mbrola/voice_format.h"

namespace mbrola {

struct TUnit {
  const std::int16_t* samples = nullptr;
  std::size_t sample_count = 0;
  const std::uint32_t* marks = nullptr;  // ascending positions, kVoicedMark set on voiced ones
  std::size_t mark_count = 0;
  std::size_t begin = 0, boundary = 0, end = 0;
};

class TVoice {
 public:
  // Maps and checks a voice file; false (nothing open) when it is missing or damaged.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return File.IsOpen(); }

  int SampleRate() const { return int(Header.sample_rate); }
  double NaturalPitch() const { return Header.natural_pitch; }
  std::size_t UnitCount() const { return Header.unit_count; }
  // The unit of a phoneme pair, names compared without regard to letter case; -1 when absent.
  int Find(std::string_view first, std::string_view second) const;
  TUnit Unit(int index) const;
  std::string UnitName(int index) const;  // "first-second"
  // The description's lines; empty past the last.
  std::string_view InfoLine(int index) const;

 private:
  TUnitRecord Record(std::size_t index) const;
  bool Check() const;

  platform::TMappedFile File;
  THeader Header{};
};

}  // namespace mbrola
