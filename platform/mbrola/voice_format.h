#pragma once
// Layout of a diphone voice file, shared by the voice-data builder that writes it and the
// synthesizer that maps it. All numbers are little-endian; every area starts on a 4-byte boundary.
//
//   header                                   (THeader)
//   unit records, sorted by (first, second)   (TUnitRecord, unit_count)
//   pitch marks                              (uint32: position in the unit | kVoicedMark, mark_count)
//   samples                                  (int16, sample_count)
//   description                              (info_size bytes of text lines, '\n'-separated)
#include <cstdint>

namespace mbrola {

inline constexpr char kVoiceMagic[8] = {'L', 'V', 'D', 'I', 'F', 'O', 'N', 'E'};
inline constexpr std::uint32_t kVoiceVersion = 1;
inline constexpr std::uint32_t kVoicedMark = 0x80000000u;
inline constexpr int kNameSize = 4;  // phoneme names: lower case, NUL-padded

struct THeader {
  char magic[8];
  std::uint32_t version;
  std::uint32_t sample_rate;
  float natural_pitch;  // Hz: the level pitch the units were spoken at
  std::uint32_t unit_count;
  std::uint32_t units_offset;
  std::uint32_t mark_count;
  std::uint32_t marks_offset;
  std::uint32_t sample_count;
  std::uint32_t samples_offset;
  std::uint32_t info_offset;
  std::uint32_t info_size;
};
static_assert(sizeof(THeader) == 52);

// One diphone: samples from the middle of the first phone to the middle of the second, with a
// margin on both sides so that the overlap-add windows at the cut points are whole.
struct TUnitRecord {
  char first[kNameSize];
  char second[kNameSize];
  std::uint32_t sample_start;  // index into the samples
  std::uint32_t sample_count;
  std::uint32_t mark_start;    // index into the pitch marks
  std::uint32_t mark_count;
  std::uint32_t begin;         // cut point in the middle of the first phone (unit sample)
  std::uint32_t boundary;      // where the first phone ends and the second begins
  std::uint32_t end;           // cut point in the middle of the second phone
};
static_assert(sizeof(TUnitRecord) == 36);

}  // namespace mbrola
