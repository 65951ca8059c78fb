// Wave files and images played through the wave output: the block sizes of a file and its
// fast version.
#include "sound/wave_file.h"

#include <algorithm>

#include "console/keyboard.h"
#include "console/message_pump.h"
#include "platform/audio.h"
#include "platform/paths.h"
#include "platform/read_file.h"
#include "platform/wave_header.h"
#include "sound/wave.h"

namespace sound {
namespace {

// The last block of a file is never shorter than 256 bytes.
constexpr std::size_t kShortenedBlock = WaveBlockSize - 256;

std::string FastVersionOf(const std::string& path) {
  return platform::FolderOf(path) + "rapido/" + std::string(platform::FileNamePart(path));
}

}  // namespace

int PlayWaveFile(const std::string& path) {
  if (console::KeyWaiting()) {
    StopWave();
    return 0;
  }
  if (CompressPlayback) {
    std::string fast = FastVersionOf(path);
    if (platform::FileExists(fast)) {
      CompressPlayback = false;
      int result = PlayWaveFile(fast);
      CompressPlayback = true;
      return result;
    }
  }
  // Recordings are small: reading one costs less than mapping it and unmapping it again.
  std::vector<std::uint8_t> file;
  if (!platform::ReadWholeFile(path, file)) return -1;
  std::optional<platform::TWaveData> wave = platform::FindWaveData(file);
  if (!wave) return -1;
  platform::AudioNote("file " + path);
  int result = 0;
  long long remaining = wave->DeclaredLength;
  std::span<const std::uint8_t> left = wave->Samples;
  while (remaining > 0) {
    std::size_t take = remaining > WaveBlockSize && remaining < WaveBlockSize + 256
                           ? kShortenedBlock
                           : static_cast<std::size_t>(remaining < WaveBlockSize ? remaining : WaveBlockSize);
    std::size_t got = std::min(take, left.size());
    if (got == 0) {
      result = -1;
      break;
    }
    const platform::TWaveFormat& format = wave->Format;
    result = PlayPcm(left.data(), got, format.Rate, format.Channels, format.Bits);
    left = left.subspan(got);
    if (result != 0 || console::KeyWaiting()) break;
    remaining -= static_cast<long long>(got);
  }
  if (!WaveNoWait)
    while (WavePlaying()) console::WaitMessage();
  return result;
}

void PlayWaveImage(std::span<const std::uint8_t> image) {
  std::optional<platform::TWaveData> wave = platform::FindWaveData(image);
  if (!wave) return;
  PlayPcm(wave->Samples.data(), wave->Samples.size(), wave->Format.Rate, wave->Format.Channels,
          wave->Format.Bits);
}

}  // namespace sound
