#pragma once
// The eSpeak NG voices (engine kinds 5 and 54, two instances of one adapter). The voices are
// the installed ones, numbered from 1 with Brazilian Portuguese first; the rate goes from -10 to
// 10 around the library's normal speed. Texts are queued and spoken in the background, and the
// audio plays through the wave output, or goes to a WAVE file when one is named at open. Both
// instances drive the one library of the process, so only one is open at a time.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engines/dispatcher.h"
#include "platform/espeak_stream.h"
#include "platform/event_loop.h"
#include "sound/sink.h"
#include "sound/wave_file_sink.h"

namespace engines {

// Words per minute of a rate: 175 at 0, and each step up 2^(1/10) times faster, so that 10 is
// twice and -10 half the normal speed. 0 for a rate outside -10 to 10, which the voice refuses.
int EspeakWordsPerMinute(int rate);

// The installed voices in the order they are numbered (the library must be started).
std::vector<platform::TEspeakVoiceInfo> EspeakVoiceCollection();

class TEspeakEngine final : public TEngineAdapter {
 public:
  // Plays into sink, which outlives the engine.
  explicit TEspeakEngine(sound::TSink& sink);
  // False when the library cannot start, no voice is installed, the voice cannot be selected or
  // the output file cannot be created. A voice number outside the collection selects voice 1 at
  // rate 0; pitch is not used.
  bool Open(int voice, int rate, int pitch, const std::string& output_file) override;
  // Queued behind what is still being spoken; an empty text speaks one blank. A text the library
  // refuses gives the default beep.
  void Speak(const std::string& text) override;
  // Waits up to 20 ms for the end of speech; when it has not ended, posts the wake-up message. A
  // waiting key stops the speech, and the answer is false.
  bool IsBusy(bool strict) override;
  // Drops everything queued and being spoken, and its audio.
  void Stop() override;
  // Waits in steps of 300 ms while busy, then releases the library (and completes the file).
  void Close() override;

 private:
  // Moves the samples that have come back to the wave output (as far as it has room) or to the
  // file; a waiting key stops everything instead.
  void Feed();
  bool Busy();
  std::span<const std::uint8_t> SampleBytes() const;
  // A waiting key is to silence the voice (not when it writes to a file).
  bool KeyStops();

  sound::TSink& sink_;
  bool open_ = false;
  bool feeding_ = false;
  sound::TWaveFileSink file_;
  std::vector<std::int16_t> samples_;
  // Feeds again while samples wait for room in the wave output.
  std::unique_ptr<platform::TTimer> feeder_;
};

}  // namespace engines
