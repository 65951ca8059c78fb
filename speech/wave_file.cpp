// Wave files and images: the RIFF/WAVE header, the chunk walk and the block sizes of a file.
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "console/console.h"
#include "console/keyboard.h"
#include "platform/audio.h"
#include "speech/wave.h"

namespace speech {
namespace {

// The last block of a file is never shorter than 256 bytes.
constexpr std::size_t kShortenedBlock = WaveBlockSize - 256;

// Read buffer of PlayWaveFile.
std::uint8_t g_read_buffer[WaveBlockSize];

// Little-endian, at most 4 bytes. It starts at the highest byte: 0x11 0x2B gives 0x2B, then
// 0x2B11, which is 11025.
std::uint32_t GetLe(const std::uint8_t* at, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | at[i];
  return value;
}

void PutLe(std::uint8_t* at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Compares four bytes without regard to case, so "FMT " passes for "fmt ". The cast keeps
// toupper's argument from being negative where char is signed.
bool TagIs(const std::uint8_t* at, const char* tag) {
  for (int i = 0; i < 4; ++i)
    if (std::toupper(at[i]) != std::toupper(static_cast<unsigned char>(tag[i]))) return false;
  return true;
}

struct WaveFormat {
  int rate = 0, channels = 0, bits = 0;
};

// Owns the open file and reads it strictly forwards. The reading methods need an open file, so
// is_open has to be checked first.
class WaveReader {
 public:
  explicit WaveReader(const std::string& path) : file_(std::fopen(path.c_str(), "rb")) {}
  ~WaveReader() {
    if (file_) std::fclose(file_);
  }
  bool is_open() const { return file_ != nullptr; }
  bool Read(std::uint8_t* to, std::size_t count) {
    return std::fread(to, 1, count, file_) == count;
  }
  std::size_t ReadSome(std::uint8_t* to, std::size_t count) {
    return std::fread(to, 1, count, file_);
  }
  // Skips by reading into a scratch buffer, so a chunk that claims more bytes than the file holds
  // is noticed as a failure.
  bool Skip(std::uint32_t count) {
    std::uint8_t scratch[256];
    while (count > 0) {
      std::uint32_t n = count < sizeof scratch ? count : sizeof scratch;
      if (!Read(scratch, n)) return false;
      count -= n;
    }
    return true;
  }

  // Reads the RIFF header and the format chunk, then walks to the data chunk; returns its
  // length, or -1 when the file is not a usable wave file.
  long long OpenData(WaveFormat& format) {
    std::uint8_t head[12];
    if (!Read(head, 12) || !TagIs(head, "RIFF")) return -1;
    std::uint8_t chunk[8];
    if (!Read(chunk, 8) || !TagIs(chunk, "fmt ")) return -1;
    std::uint32_t fmt_length = GetLe(chunk + 4, 4);
    std::uint8_t fmt[16];
    // Only the first 16 bytes of the format chunk are used; a longer one, say 18 bytes, has its
    // last 2 skipped so that the next read starts at a chunk header.
    if (fmt_length < sizeof fmt || !Read(fmt, sizeof fmt) || !Skip(fmt_length - sizeof fmt))
      return -1;
    format.channels = static_cast<int>(GetLe(fmt + 2, 2));
    format.rate = static_cast<int>(GetLe(fmt + 4, 4));
    format.bits = static_cast<int>(GetLe(fmt + 14, 2));
    while (true) {
      if (!Read(chunk, 8)) return -1;
      // The length is unsigned 32-bit and returned as long long, so even the largest one cannot be
      // mistaken for -1.
      if (TagIs(chunk, "data")) return GetLe(chunk + 4, 4);
      if (!Skip(GetLe(chunk + 4, 4))) return -1;
    }
  }

 private:
  std::FILE* file_;
};

// Turns "a/b.wav" into "a/rapido/b.wav" and a bare "b.wav" into "rapido/b.wav".
std::string FastVersionOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return folder + "rapido/" + name;
}

}  // namespace

int PlayWaveFile(const std::string& path) {
  if (console::KeyWaiting()) {
    StopWave();
    return 0;
  }
  if (CompressPlayback) {
    std::string fast = FastVersionOf(path);
    std::error_code error;
    if (std::filesystem::is_regular_file(fast, error)) {
      // The fast version must not be shortened again. Switching this off also keeps the nested
      // call from looking for a "rapido" folder inside "rapido".
      CompressPlayback = false;
      int result = PlayWaveFile(fast);
      CompressPlayback = true;
      return result;
    }
  }
  int result = 0;
  {
    // Lives in its own block so that the file is closed before the wait for the sound to end.
    WaveReader reader(path);
    if (!reader.is_open()) return -1;
    WaveFormat format;
    long long remaining = reader.OpenData(format);
    if (remaining < 0) return -1;
    platform::AudioNote("file " + path);
    while (remaining > 0) {
      // With WaveBlockSize + 100 bytes left, a full block would leave a tail of 100; taking 256
      // fewer leaves 356 for the last one.
      std::size_t take = remaining > WaveBlockSize && remaining < WaveBlockSize + 256
                             ? kShortenedBlock
                             : static_cast<std::size_t>(remaining < WaveBlockSize ? remaining : WaveBlockSize);
      std::size_t got = reader.ReadSome(g_read_buffer, take);
      // The header promised more data than the file holds. Blocks already passed to PlayPcm are
      // still waited for below.
      if (got == 0) {
        result = -1;
        break;
      }
      result = PlayPcm(g_read_buffer, got, format.rate, format.channels, format.bits);
      if (result != 0 || console::KeyWaiting()) break;
      remaining -= static_cast<long long>(got);
    }
  }
  if (!WaveNoWait)
    while (WavePlaying()) console::WaitMessage();
  return result;
}

void PlayWaveImage(std::span<const std::uint8_t> image) {
  if (image.size() < 44 || !TagIs(image.data(), "RIFF") || !TagIs(image.data() + 12, "fmt "))
    return;
  const std::uint8_t* fmt = image.data() + 20;
  // The format chunk's body starts at 20, so with its usual 16 bytes the next chunk header is at
  // 36 and the samples start at 44.
  std::size_t at = 20 + static_cast<std::size_t>(GetLe(image.data() + 16, 4));
  while (at + 8 <= image.size()) {
    std::size_t length = GetLe(image.data() + at + 4, 4);
    if (TagIs(image.data() + at, "data")) {
      // A data length beyond the end of the image is cut to the bytes really there.
      std::size_t available = image.size() - at - 8;
      PlayPcm(image.data() + at + 8, length < available ? length : available,
              static_cast<int>(GetLe(fmt + 4, 4)), static_cast<int>(GetLe(fmt + 2, 2)),
              static_cast<int>(GetLe(fmt + 14, 2)));
      return;
    }
    at += 8 + length;
  }
}

// Writes the header only: image must have room for WaveHeaderSize bytes, and the samples after
// them are left as they are.
void BuildWaveHeader(std::uint8_t* image, std::uint32_t data_length, int rate, int channels,
                     int bits) {
  static constexpr std::uint8_t kTemplate[WaveHeaderSize] = {
      'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
      16, 0, 0, 0, 1, 0, 1, 0, 0x11, 0x2B, 0, 0, 0x11, 0x2B, 0, 0,
      1, 0, 8, 0, 'd', 'a', 't', 'a', 0, 0, 0, 0};
  std::copy(std::begin(kTemplate), std::end(kTemplate), image);
  PutLe(image + 40, data_length, 4);
  // The RIFF length leaves out its own tag and length field, 8 of the 44 header bytes: 256 data
  // bytes give 292.
  PutLe(image + 4, data_length + 36, 4);
  PutLe(image + 22, channels, 2);
  PutLe(image + 24, rate, 4);
  PutLe(image + 34, bits, 2);
  PutLe(image + 28, rate * channels * (bits / 8), 4);
}

}  // namespace speech
