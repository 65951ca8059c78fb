#pragma once
// The RIFF/WAVE layout of every sound the program plays or writes: the 44-byte header of a PCM
// image, and finding the format and the samples in the bytes of an image or a file.
#include <cstdint>
#include <optional>
#include <span>

namespace platform {

inline constexpr int WaveHeaderSize = 44;

// Writes the 44-byte header of a PCM image holding data_length bytes into header[0..43]. The
// images the program plays carry block alignment 1 (the sound output never reads it); files
// written for other programs give the size of one frame.
void BuildWaveHeader(std::uint8_t* header, std::uint32_t data_length, int rate, int channels,
                     int bits, int block_alignment = 1);

struct TWaveFormat {
  int Rate = 0, Channels = 0, Bits = 0;
};

struct TWaveData {
  TWaveFormat Format;
  // The length the data chunk's header gives; the bytes present may be fewer (a cut-off file).
  std::uint32_t DeclaredLength = 0;
  std::span<const std::uint8_t> Samples;
};

// The bytes must begin with "RIFF" and hold a "fmt " chunk of at least 16 bytes at offset 12
// (tags compared without regard to case); the chunks after it are passed over up to "data"
// (a chunk of odd length is followed by a pad byte). nullopt for anything else.
std::optional<TWaveData> FindWaveData(std::span<const std::uint8_t> bytes);

}  // namespace platform
