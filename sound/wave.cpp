// The device side of the wave output: format and opening, the ring of blocks, completion
// counting and stopping.
#include "sound/wave.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "console/keyboard.h"
#include "console/message_pump.h"
#include "console/settings.h"
#include "platform/audio.h"
#include "sound/wave_compress.h"

namespace sound {

int QueuedBlocks = 0;
bool StopOnKey = true;
bool WaveNoWait = false;
bool FastPlayback = false;
bool CompressPlayback = false;

namespace {

bool g_started = false;
bool g_open = false;
int g_rate = 0, g_bits = 0, g_channels = 0;
int g_next_block = MaxBlocks;  // the first block taken is block 1
std::array<std::array<std::uint8_t, WaveBlockSize>, MaxBlocks> g_blocks;
// Work area of CompressPeriods, so that the caller's samples stay untouched.
std::array<std::uint8_t, WaveBlockSize> g_compress_area;

void EnsureStarted() {
  if (!g_started) WaveModuleStart();
}

// Opens the device for a format; the device stays open while the format does not change.
int SetFormat(int rate, int bits, int channels) {
  if (rate != g_rate || bits != g_bits || channels != g_channels) {
    while (WavePlaying()) console::WaitMessage(10);
    if (g_open) platform::AudioClose();
    g_open = false;
    g_rate = rate;
    g_bits = bits;
    g_channels = channels;
  }
  if (g_open) return 0;
  platform::SetAudioBlockDone(WaveDone);
  int result = platform::AudioOpen(rate, bits, channels);
  g_open = result == 0;
  return result;
}

void QueueBlock(const std::uint8_t* data, int n) {
  for (int tries = 0; QueuedBlocks >= MaxBlocks && tries < 40; ++tries) {
    console::PumpMessages();
    console::Pause(50);
  }
  if (QueuedBlocks >= MaxBlocks) return;
  g_next_block = g_next_block % MaxBlocks + 1;
  std::uint8_t* block = g_blocks[g_next_block - 1].data();
  int length = n < 256 ? 256 : n;
  bool byte_mono = g_bits == 8 && g_channels == 1;
  // Past the data of a short block: silence of the block's format.
  if (n < 256) std::memset(block + n, g_bits == 8 ? 128 : 0, 256 - n);
  std::memcpy(block, data, n);
  if (byte_mono && n != WaveBlockSize && n > 0) block[n - 1] = 128;
  // Counted before the write: the device may report it played before the write returns.
  ++QueuedBlocks;
  if (platform::AudioWrite(g_next_block, block, length) != 0 && QueuedBlocks > 0) --QueuedBlocks;
}

}  // namespace

void WaveModuleStart() {
  g_started = true;
  StopOnKey = true;
  WaveNoWait = false;
  FastPlayback = false;
  CompressPlayback = false;
  QueuedBlocks = 0;
  g_next_block = MaxBlocks;
  g_open = false;
  g_rate = g_bits = g_channels = 0;
  platform::AudioSelectOutput(console::ReadDirectSetting("TRADUTOR", "SAIDADEAUDIO"));
}

void WaveModuleEnd() {
  if (g_open) platform::AudioClose();
  g_open = false;
  g_rate = g_bits = g_channels = 0;
  QueuedBlocks = 0;
}

int PlayPcm(const std::uint8_t* data, std::size_t length, int rate, int channels, int bits) {
  EnsureStarted();
  // A rate sped up past what an int holds stays at its bound, which no device takes.
  if (FastPlayback)
    rate = static_cast<int>(std::clamp(std::trunc(rate * 1.5), double{std::numeric_limits<int>::min()},
                                       double{std::numeric_limits<int>::max()}));
  bool compress = CompressPlayback && channels == 1;
  int result = SetFormat(rate, compress && bits == 16 ? 8 : bits, channels);
  if (result != 0) return result;
  while (length > 0) {
    while (QueuedBlocks >= MaxBlocks) {
      if (console::KeyWaiting()) {
        StopWave();
        return 0;
      }
      console::Pause(10);
    }
    if (console::KeyWaiting()) {
      StopWave();
      return 0;
    }
    int n = static_cast<int>(length < WaveBlockSize ? length : WaveBlockSize);
    if (compress) {
      std::memcpy(g_compress_area.data(), data, n);
      QueueBlock(g_compress_area.data(), CompressPeriods(g_compress_area.data(), n, bits, rate));
    } else {
      QueueBlock(data, n);
    }
    data += n;
    length -= n;
  }
  return 0;
}

void WaveDone(int block_number) {
  if (QueuedBlocks > 0) --QueuedBlocks;
}

bool WavePlaying() {
  console::PumpMessages();
  if ((StopOnKey && console::KeyWaiting()) || QueuedBlocks == 0) StopWave();
  return QueuedBlocks > 0;
}

void StopWave() {
  if (g_open && QueuedBlocks > 0) platform::AudioDrop();
  console::PumpMessages();
}

}  // namespace sound
