/*
 * Turns prompt keys, character codes and short generated signals into wave playback. Playing
 * starts with WaitEngineText, so a recording does not begin over text the engine is still
 * speaking. Spelling and key echo go through SpeakChar, while the click, the warning tone and
 * in-memory images also wait for their own end.
 */
#include "speech/speak_sounds.h"

#include <vector>

#include "console/keyboard.h"
#include "engines/diphone.h"
#include "platform/audio.h"
#include "platform/paths.h"
#include "platform/wave_header.h"
#include "speech/speak_control.h"
#include "speech/state.h"
#include "sound/wave.h"
#include "sound/wave_file.h"

namespace speech {
namespace {

constexpr int kRate = 11025;

std::string PromptPath(std::string_view key) {
  bool letters = !key.empty() && key[0] == '_';
  return (letters ? engines::DiphoneLettersFolder : PromptFolder) + std::string(key) + ".wav";
}

}  // namespace

void PlayPrompt(std::string_view key) {
  WaitEngineText();
  std::string path = PromptPath(key);
  if (platform::FileExists(path)) sound::PlayWaveFile(path);
}

bool PromptExists(std::string_view key) { return platform::FileExists(PromptPath(key)); }

void SpeakChar(unsigned char code) {
  WaitEngineText();
  if ((code >= 1 && code <= 11) || (code >= 13 && code <= 31)) return;
  std::string path = engines::DiphoneLettersFolder + "_" + std::to_string(code) + ".wav";
  // 'A' plays "_65.wav"; a code without a recording falls back to the common file, so it is still
  // heard.
  if (!platform::FileExists(path)) path = engines::DiphoneLettersFolder + "_unknown.wav";
  sound::PlayWaveFile(path);
}

unsigned char ReadKeySpoken() {
  unsigned char code = console::GetKey();
  // GetKey has already taken the key from the queue, so IsSpeaking would no longer see it and stop
  // the sound by itself.
  StopSpeech();
  SpeakChar(code);
  return code;
}

void SpellText(std::string_view text) {
  for (unsigned char ch : text) {
    if (console::KeyWaiting()) return;
    if (ch == '\t') PlayPrompt("_FON9");
    else SpeakChar(ch);
  }
}

void PlayClick() {
  WaitEngineText();
  bool compress = sound::CompressPlayback;
  // Compression stays off until the click has ended, and the caller's setting is put back only
  // after the wait.
  sound::CompressPlayback = false;
  int n = ShortClicks ? 128 : 256;
  platform::BuildWaveHeader(ClickSound.data(), n, kRate, 1, 8);
  platform::AudioNote("click");
  sound::PlayWaveImage(std::span<const std::uint8_t>(ClickSound.data(), platform::WaveHeaderSize + n));
  WaitWhileSpeaking();
  sound::CompressPlayback = compress;
}

void PlayWarningTone() {
  WaitEngineText();
  // Must come before playing: a key still queued would make WaitWhileSpeaking cut the tone off.
  FlushKeyboard();
  static constexpr std::uint8_t kPattern[8] = {128, 112, 96, 80, 64, 80, 96, 112};
  int n = ShortClicks ? 256 : 512;
  std::vector<std::uint8_t> image(platform::WaveHeaderSize + n);
  for (int i = 0; i < n; ++i) image[platform::WaveHeaderSize + i] = kPattern[i % 8];
  // 128 is the silent level of unsigned 8-bit samples; the pattern alone would end on 112.
  image.back() = 128;
  platform::BuildWaveHeader(image.data(), n, kRate, 1, 8);
  platform::AudioNote("warning");
  sound::PlayWaveImage(image);
  WaitWhileSpeaking();
}

void PlayImageAndWait(std::span<const std::uint8_t> image) {
  WaitEngineText();
  sound::PlayWaveImage(image);
  WaitWhileSpeaking();
}

}  // namespace speech
