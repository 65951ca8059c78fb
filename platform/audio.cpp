/*
 * Routes blocks of sound to one current sink, with the chosen output held in file-wide state.
 * AudioSelectOutput records the kind and name, and AudioOpen builds the sink from them: an ALSA
 * one, or a paced one for capture, silence and an ALSA device that failed. Finished blocks come
 * back through ReportPlayed to the registered handler. The capture recorder outlives the sinks, so
 * sounds and notes share it until an output is selected again.
 */
#include "platform/audio.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/audio_sink.h"

namespace platform {
namespace {

enum class TOutputKind { kAlsa, kCapture, kSilent };

TOutputKind g_kind = TOutputKind::kAlsa;
std::string g_alsa_name = "default";
std::string g_capture_path;
bool g_real_time = false;
// Stays set until the next selection, so a failing device is not tried again for each sound.
bool g_alsa_failed = false;
std::unique_ptr<TCaptureRecorder> g_recorder;
// Declared after g_recorder so that it is destroyed first at exit: a paced sink is given a raw
// pointer to the recorder.
std::unique_ptr<TAudioSink> g_sink;
std::function<void(int)> g_block_done;

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

void ReportPlayed(int block_number) {
  if (g_block_done) g_block_done(block_number);
}

}  // namespace

void AudioSelectOutput(const std::string& setting) {
  // Must come before the recorder is reset below, for the same pointer's sake.
  AudioClose();
  g_alsa_failed = false;
  g_real_time = false;
  g_capture_path.clear();
  g_recorder.reset();
  if (StartsWithNoCase(setting, "arquivo-real:")) {
    g_kind = TOutputKind::kCapture;
    g_real_time = true;
    // 13 is the length of the prefix; the path behind it keeps its case.
    g_capture_path = setting.substr(13);
  } else if (StartsWithNoCase(setting, "arquivo:")) {
    g_kind = TOutputKind::kCapture;
    g_capture_path = setting.substr(8);
  } else if (setting.size() == 8 && StartsWithNoCase(setting, "silencio")) {
    g_kind = TOutputKind::kSilent;
  } else {
    g_kind = TOutputKind::kAlsa;
    g_alsa_name = "default";
    if (!setting.empty()) {
      // With no match the name stays "default".
      std::string found = FindAlsaOutput(setting);
      if (!found.empty()) g_alsa_name = found;
    }
  }
}

std::string AudioOutputName() {
  if (g_kind == TOutputKind::kCapture) return "capture:" + g_capture_path;
  if (g_kind == TOutputKind::kSilent || g_alsa_failed) return "silent";
  return "alsa:" + g_alsa_name;
}

std::string AudioFailedDevice() { return g_alsa_failed ? g_alsa_name : ""; }

int AudioOpen(int rate, int bits, int channels) {
  AudioClose();
  if (bits != 8 && bits != 16) return 32;  // unsupported format, as the device would answer
  if (channels < 1 || rate < 1) return 32;
  TAudioFormat format{rate, bits, channels};
  if (g_kind == TOutputKind::kAlsa && !g_alsa_failed) {
    g_sink = OpenAlsaSink(g_alsa_name, format, ReportPlayed);
    if (!g_sink) g_alsa_failed = true;
  }
  if (!g_sink) {
    if (g_kind == TOutputKind::kCapture && !g_recorder)
      g_recorder = std::make_unique<TCaptureRecorder>(g_capture_path);
    g_sink = MakePacedSink(g_real_time, g_recorder.get(), ReportPlayed);
  }
  int result = g_sink->Open(format);
  if (result != 0) g_sink.reset();
  return result;
}


void AudioClose() {
  if (!g_sink) return;
  // Dropping first gets the queued blocks reported, so their owners can reuse the data.
  g_sink->Drop();
  g_sink->Close();
  g_sink.reset();
}

int AudioWrite(int block_number, const std::uint8_t* data, std::size_t length) {
  if (!g_sink) return 5;  // like an invalid device handle
  return g_sink->Write(block_number, data, length);
}

void AudioDrop() {
  if (g_sink) g_sink->Drop();
}

void SetAudioBlockDone(std::function<void(int block_number)> handler) {
  g_block_done = std::move(handler);
}

void AudioNote(const std::string& text) {
  if (g_kind != TOutputKind::kCapture) return;
  // A note may come before any sound is opened, so the recorder is created here too.
  if (!g_recorder) g_recorder = std::make_unique<TCaptureRecorder>(g_capture_path);
  g_recorder->Note(text);
}

}  // namespace platform
