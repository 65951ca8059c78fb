/*
 * Lets a sound producer such as the diphone synthesizer play through the speech controls. Each
 * block waits for pending engine text, then plays to its end or until a key stops it, before Write
 * returns.
 */
#include "speech/spoken_sink.h"

#include "sound/wave.h"
#include "speech/speak_control.h"

namespace speech {
namespace {

class TSpokenSink final : public sound::TSink {
 public:
  bool Write(const sound::TPcmFormat& format, std::span<const std::uint8_t> samples) override {
    WaitEngineText();
    int result = sound::PlayPcm(samples.data(), samples.size(), format.Rate, format.Channels, format.Bits);
    WaitWhileSpeaking();
    // Reports only whether PlayPcm returned 0, not whether a key cut the block short.
    return result == 0;
  }
  bool Busy() override { return IsSpeaking(); }
  void Drain() override { WaitWhileSpeaking(); }
  void Stop() override { StopSpeech(); }
  bool StopsOnKey() override { return sound::StopOnKey; }
};

}  // namespace

sound::TSink& SpokenSink() {
  static TSpokenSink sink;
  return sink;
}

}  // namespace speech
