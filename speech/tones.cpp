// Looped square-wave tones: one second of the wave is queued again each second until stopped.
#include "speech/tones.h"

#include <memory>
#include <vector>

#include "platform/audio.h"
#include "platform/event_loop.h"
#include "sound/wave.h"

namespace speech {
namespace {

constexpr int kToneRate = 11025;

std::vector<std::uint8_t> g_tone;  // the samples of one pass; empty when no tone sounds
std::unique_ptr<platform::TTimer> g_refill;

// One pass of the tone, played as it is: neither faster nor shortened.
void QueueTonePass() {
  bool fast = sound::FastPlayback, compress = sound::CompressPlayback;
  sound::FastPlayback = sound::CompressPlayback = false;
  sound::PlayPcm(g_tone.data(), g_tone.size(), kToneRate, 1, 8);
  sound::FastPlayback = fast;
  sound::CompressPlayback = compress;
}

std::vector<std::uint8_t> SquareWave(int frequency) {
  int period = kToneRate / frequency;
  std::vector<std::uint8_t> samples;
  for (long long k = 0;; ++k) {
    int start = static_cast<int>(k * kToneRate / frequency);
    if (start > 10981 - period) break;
    int next = static_cast<int>((k + 1) * kToneRate / frequency);
    for (int i = start; i < next; ++i) samples.push_back(i - start < period / 2 ? 96 : 160);
  }
  samples.resize(static_cast<int>(samples.size()) > 0 ? samples.size() : 1, 128);
  samples.back() = 128;
  return samples;
}

}  // namespace

void StartTone(int frequency) {
  StopTone();
  if (frequency < 1 || frequency > kToneRate / 2) return;
  g_tone = SquareWave(frequency);
  platform::AudioNote("tone " + std::to_string(frequency));
  auto pass = std::chrono::microseconds(g_tone.size() * 1000000LL / kToneRate);
  // Two passes ahead, then one more each time a pass has had time to sound.
  QueueTonePass();
  QueueTonePass();
  auto due = std::make_shared<platform::Clock::time_point>(platform::Clock::now() + pass);
  g_refill = std::make_unique<platform::TTimer>(*due, [pass, due](platform::TTimer& timer) {
    int blocks_per_pass = static_cast<int>(g_tone.size() / sound::WaveBlockSize) + 1;
    if (sound::QueuedBlocks + blocks_per_pass <= sound::MaxBlocks) QueueTonePass();
    *due += pass;
    timer.SetDeadline(*due);
  });
}

void StopTone() {
  if (g_tone.empty()) return;
  g_refill.reset();
  g_tone.clear();
  sound::StopWave();
}

}  // namespace speech
