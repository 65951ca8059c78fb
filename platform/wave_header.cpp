/*
 * Builds the fixed PCM header and, in the other direction, walks the chunks of a WAVE image to its
 * samples. Both work on bytes in memory and read or write numbers as little-endian. The samples
 * found are a view into the caller's bytes, which must outlive it.
 */
#include "platform/wave_header.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/little_endian.h"

namespace platform {
namespace {

constexpr std::size_t kChunkHeader = 8;
constexpr std::size_t kFormatRecord = 16;
constexpr std::size_t kFirstChunk = 12;

bool TagIs(const std::uint8_t* at, const char* tag) {
  auto upper = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
  for (int i = 0; i < 4; ++i)
    if (upper(at[i]) != upper(static_cast<unsigned char>(tag[i]))) return false;
  return true;
}

}  // namespace

void BuildWaveHeader(std::uint8_t* header, std::uint32_t data_length, int rate, int channels,
                     int bits, int block_alignment) {
  std::memcpy(header, "RIFF", 4);
  // The RIFF length leaves out its own tag and length field: 44 - 8 = 36 header bytes, so 100 data
  // bytes give 136.
  WriteLe32(header + 4, data_length + 36);
  std::memcpy(header + 8, "WAVEfmt ", 8);
  WriteLe32(header + 16, kFormatRecord);
  WriteLe16(header + 20, 1);  // PCM
  WriteLe16(header + 22, channels);
  WriteLe32(header + 24, rate);
  // Bytes per second; a rate too high for the field gives its largest value.
  WriteLe32(header + 28, static_cast<std::uint32_t>(
                             std::clamp<std::int64_t>(std::int64_t{rate} * channels * (bits / 8), 0, UINT32_MAX)));
  WriteLe16(header + 32, block_alignment);
  WriteLe16(header + 34, bits);
  std::memcpy(header + 36, "data", 4);
  WriteLe32(header + 40, data_length);
}

std::optional<TWaveData> FindWaveData(std::span<const std::uint8_t> bytes) {
  const std::uint8_t* base = bytes.data();
  const std::size_t size = bytes.size();
  // These 36 bytes (12 + 8 + 16) must be present before the format fields can be read.
  if (size < kFirstChunk + kChunkHeader + kFormatRecord || !TagIs(base, "RIFF") ||
      !TagIs(base + kFirstChunk, "fmt "))
    return std::nullopt;
  const std::uint32_t format_length = ReadLe32(base + kFirstChunk + 4);
  if (format_length < kFormatRecord) return std::nullopt;
  const std::uint8_t* format = base + kFirstChunk + kChunkHeader;
  TWaveData wave;
  wave.Format.Channels = ReadLe16(format + 2);
  wave.Format.Rate = static_cast<int>(ReadLe32(format + 4));
  wave.Format.Bits = ReadLe16(format + 14);
  // A format chunk of 18 bytes puts the next chunk at 12 + 8 + 18 = 38; one of 17 does too,
  // through its pad byte.
  std::size_t at = kFirstChunk + kChunkHeader + format_length + (format_length & 1);
  while (at + kChunkHeader <= size) {
    const std::uint32_t length = ReadLe32(base + at + 4);
    if (TagIs(base + at, "data")) {
      const std::size_t present = size - at - kChunkHeader;
      wave.DeclaredLength = length;
      // With 1000 bytes declared and 600 present, Samples holds 600 while DeclaredLength stays
      // 1000.
      wave.Samples = bytes.subspan(at + kChunkHeader, length < present ? length : present);
      return wave;
    }
    // A chunk of length 5 moves on by 8 + 5 + 1 = 14 bytes; a length reaching past the end stops
    // the loop.
    at += kChunkHeader + length + (length & 1);
  }
  return std::nullopt;
}

}  // namespace platform
