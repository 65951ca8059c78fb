/*
 * Turns 16-bit speech into float samples at kRate, shapes their level and edges, and writes them
 * as 8-bit WAVE data; keypad tones are made here too and can take the same way out. Full scale is
 * 1 up to ToBytes, which clips what lies beyond.
 */
#include "tools/voz/sound.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>

#include "platform/wave_header.h"

namespace voz {

TSound Resample(const std::vector<std::int16_t>& samples, int rate) {
  TSound out;
  if (rate == 2 * kRate) {
    // Windowed-sinc low-pass below 5 kHz, then every other sample.
    constexpr int kTaps = 63, kHalf = kTaps / 2;
    static const std::vector<float> taps = [] {
      std::vector<float> h(kTaps);
      // The cut-off is in cycles per input sample: 0.225 of 22050 Hz is about 4961 Hz, under the
      // new rate's half of 5512.5.
      double cutoff = 0.225, sum = 0;
      for (int i = 0; i < kTaps; ++i) {
        int k = i - kHalf;
        double sinc = k == 0 ? 2 * cutoff : std::sin(2 * std::numbers::pi * cutoff * k) / (std::numbers::pi * k);
        double window = 0.54 - 0.46 * std::cos(2 * std::numbers::pi * i / (kTaps - 1));
        h[i] = float(sinc * window);
        sum += h[i];
      }
      // Taps that add up to 1 keep the level of a steady input unchanged.
      for (float& v : h) v = float(v / sum);
      return h;
    }();
    out.resize(samples.size() / 2);
    for (std::size_t n = 0; n < out.size(); ++n) {
      double acc = 0;
      for (int i = 0; i < kTaps; ++i) {
        long at = long(2 * n) + i - kHalf;
        if (at >= 0 && at < long(samples.size())) acc += taps[i] * samples[std::size_t(at)];
      }
      out[n] = float(acc / 32768.0);
    }
    return out;
  }
  std::size_t count = std::size_t(double(samples.size()) * kRate / rate);
  out.resize(count);
  for (std::size_t n = 0; n < count; ++n) {
    // Other rates take a point on the line between two samples: from 16000 Hz, n = 3 falls at
    // 4.35, so 35 % of the way from sample 4 to sample 5.
    double at = double(n) * rate / kRate;
    std::size_t i = std::size_t(at);
    double frac = at - double(i);
    double a = samples[std::min(i, samples.size() - 1)], b = samples[std::min(i + 1, samples.size() - 1)];
    out[n] = float((a + (b - a) * frac) / 32768.0);
  }
  return out;
}

void Normalise(TSound& sound, float peak) {
  float max = 0;
  for (float v : sound) max = std::max(max, std::fabs(v));
  // Silence has no peak to scale and would divide by 0.
  if (max == 0) return;
  for (float& v : sound) v *= peak / max;
}

void Fade(TSound& sound, int samples) {
  // At most half the sound on each side keeps the fades from overlapping; a single sample is left
  // as it is.
  int n = std::min<int>(samples, int(sound.size() / 2));
  for (int i = 0; i < n; ++i) {
    float g = float(i) / float(n);
    sound[std::size_t(i)] *= g;
    sound[sound.size() - 1 - std::size_t(i)] *= g;
  }
}

std::vector<std::uint8_t> ToBytes(const TSound& sound) {
  std::vector<std::uint8_t> bytes(sound.size());
  // A sample of 1 gives 255 and -1 gives 1; -1.2 would give -24 and is held at 0.
  for (std::size_t i = 0; i < sound.size(); ++i)
    bytes[i] = std::uint8_t(std::clamp(std::lround(sound[i] * 127.0f) + 128, 0L, 255L));
  return bytes;
}

bool WriteWave(const std::string& path, const std::vector<std::uint8_t>& samples) {
  std::uint8_t header[platform::WaveHeaderSize];
  platform::BuildWaveHeader(header, std::uint32_t(samples.size()), kRate, 1, 8);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(header), sizeof header);
  out.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(samples.size()));
  return bool(out);
}

bool WriteWave(const std::string& path, const TSound& sound) { return WriteWave(path, ToBytes(sound)); }

TSound DialTone(char key, double seconds) {
  static const char* const kKeys = "123A456B789C*0#D";
  static const double kRows[] = {697, 770, 852, 941}, kColumns[] = {1209, 1336, 1477, 1633};
  const char* at = std::strchr(kKeys, key);
  // The keys stand row by row: 5 has index 5, so row 1 and column 1, 770 and 1336 Hz. A character
  // missing from the string sounds as 0, index 13.
  int index = at ? int(at - kKeys) : 13;
  double low = kRows[index / 4], high = kColumns[index % 4];
  TSound tone(std::size_t(seconds * kRate));
  for (std::size_t i = 0; i < tone.size(); ++i) {
    double t = double(i) / kRate;
    tone[i] = float(0.5 * std::sin(2 * std::numbers::pi * low * t) + 0.5 * std::sin(2 * std::numbers::pi * high * t));
  }
  Fade(tone, kRate / 200);
  Normalise(tone, 0.8f);
  return tone;
}

}  // namespace voz
