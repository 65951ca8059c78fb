#pragma once
// An MP3 file of 16-bit mono samples through libmp3lame: constant bit rate at the samples' own
// rate, ID3v2 tags in front, and the LAME information frame that tells decoders the encoder's
// delay and padding, so that what they decode is exactly the samples written, no more. The bit
// rate is the lowest whose frames can hold that information frame: 48 kbit/s up to 16 kHz,
// 64 kbit/s above.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

// ID3 text is Windows-1252 (written as ISO-8859-1); an empty field is left out.
struct TMp3Tags {
  std::string Title, Artist, Album, Track;
};

class TMp3FileWriter {
 public:
  TMp3FileWriter() = default;
  ~TMp3FileWriter();
  TMp3FileWriter(const TMp3FileWriter&) = delete;
  TMp3FileWriter& operator=(const TMp3FileWriter&) = delete;

  // Creates the file; false when MP3 has no such rate or the file cannot be created.
  bool Open(const std::string& path, int rate, const TMp3Tags& tags);
  // False once a write has failed (a full disk); later calls do nothing.
  bool Write(const std::int16_t* samples, std::size_t count);
  // Flushes the encoder, writes the information frame and closes the file; false when any write
  // failed or the information frame could not be made. Nothing happens when the file is not open.
  bool Close();
  // Samples written since Open.
  std::uint64_t Samples() const { return samples_; }

 private:
  bool Put(const unsigned char* bytes, std::size_t length);
  void Release();

  void* encoder_ = nullptr;
  std::FILE* file_ = nullptr;
  long audio_start_ = 0;  // where the information frame goes: just past the ID3v2 tag
  std::uint64_t samples_ = 0;
  bool failed_ = false;
};

}  // namespace platform
