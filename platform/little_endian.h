/*
 * Builds and splits numbers byte by byte, so host byte order and buffer alignment do not matter.
 */
#pragma once
// Little-endian numbers inside byte buffers (wave headers, the diphone index, zip records).
#include <cstdint>

namespace platform {

inline std::uint16_t ReadLe16(const std::uint8_t* at) {
  return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

inline std::uint32_t ReadLe32(const std::uint8_t* at) {
  // The top byte is unsigned before the shift, since 0x80 << 24 does not fit an int.
  return at[0] | at[1] << 8 | at[2] << 16 | std::uint32_t{at[3]} << 24;
}

inline std::uint64_t ReadLe64(const std::uint8_t* at) {
  return ReadLe32(at) | std::uint64_t{ReadLe32(at + 4)} << 32;
}

inline void WriteLe16(std::uint8_t* at, std::uint32_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

inline void WriteLe32(std::uint8_t* at, std::uint32_t value) {
  // 0x12345678 is stored as 78 56, then 34 12.
  WriteLe16(at, value);
  WriteLe16(at + 2, value >> 16);
}

}  // namespace platform
