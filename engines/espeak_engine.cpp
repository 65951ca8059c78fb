/*
 * Speaks through the eSpeak NG library and carries its samples to the sound sink or, when an
 * output file was named, to that file. Speak hands over text; the library's callback and a retry
 * timer both lead to Feed, which moves samples on as far as there is room. IsBusy checks the whole
 * chain and waits briefly, Stop drops what is pending, and Close first lets it finish.
 */
#include "engines/espeak_engine.h"

#include <chrono>
#include <cmath>

#include "console/console.h"
#include "console/keyboard.h"
#include "console/message_pump.h"
#include "engines/voice_order.h"
#include "platform/audio.h"
#include "platform/cp1252.h"

namespace engines {
namespace {

constexpr int kBusyWaitMs = 20;
constexpr int kCloseStepMs = 300;
// How often samples waiting for room in the wave output are offered again.
constexpr int kFeedRetryMs = 10;

// What the library gives: 16-bit mono samples at its rate.
sound::TPcmFormat Format() { return {.Rate = platform::EspeakStreamRate(), .Bits = 16, .Channels = 1}; }

}  // namespace

// Ten steps double or halve the normal speed: 10 gives twice, -10 half, 5 about 1.41 times. 0
// marks a rate out of range, which Open replaces by the normal one.
int EspeakWordsPerMinute(int rate) {
  if (rate < -10 || rate > 10) return 0;
  return static_cast<int>(std::lround(platform::EspeakNormalRate * std::exp2(rate / 10.0)));
}

// Open counts voices from 1 in this order, so a voice number has meaning only against this list.
std::vector<platform::TEspeakVoiceInfo> EspeakVoiceCollection() {
  std::vector<platform::TEspeakVoiceInfo> voices = platform::EspeakStreamVoices();
  OrderPortugueseFirst(voices, [](const platform::TEspeakVoiceInfo& voice) { return voice.Language; });
  return voices;
}

TEspeakEngine::TEspeakEngine(sound::TSink& sink) : sink_(sink) {}

bool TEspeakEngine::Open(int voice, int rate, int pitch, const std::string& output_file) {
  if (open_) Close();
  if (!platform::EspeakStreamStart([this] { Feed(); })) return false;
  std::vector<platform::TEspeakVoiceInfo> voices = EspeakVoiceCollection();
  if (voice < 1 || voice > static_cast<int>(voices.size())) {
    voice = 1;
    rate = 0;
  }
  // The test for an empty list must precede the index. The file is opened last, so a failed voice
  // choice does not touch it.
  bool opened = !voices.empty() && platform::EspeakStreamSelectVoice(voices[voice - 1].Identifier) &&
                (output_file.empty() || file_.Open(output_file, Format()));
  if (!opened) {
    platform::EspeakStreamEnd();
    return false;
  }
  int words_per_minute = EspeakWordsPerMinute(rate);
  if (words_per_minute == 0) words_per_minute = platform::EspeakNormalRate;
  platform::EspeakStreamSetRate(words_per_minute);
  platform::AudioNote("voice " + platform::EspeakStreamVoiceInUse() + " " + std::to_string(words_per_minute));
  // Starts with no real deadline; Feed sets one when samples are left over.
  feeder_ = std::make_unique<platform::TTimer>(platform::Clock::time_point::max(),
                                              [this](platform::TTimer&) { Feed(); });
  open_ = true;
  return true;
}

void TEspeakEngine::Speak(const std::string& text) {
  if (!open_) return;
  const std::string& spoken = text.empty() ? std::string(" ") : text;
  platform::AudioNote("engine " + spoken);
  if (!platform::EspeakStreamSay(platform::Cp1252ToUtf8(spoken))) {
    platform::AudioNote("beep");
    console::MessageBeep();
  }
}

bool TEspeakEngine::KeyStops() {
  return !file_.IsOpen() && sink_.StopsOnKey() && console::QueuedKeyCount() > 0;
}

bool TEspeakEngine::Busy() {
  return platform::EspeakStreamSpeaking() || platform::EspeakStreamWaiting() > 0 ||
         (!file_.IsOpen() && sink_.Busy());
}

// Waits up to kBusyWaitMs for speech to end; the strict flag makes no difference here.
bool TEspeakEngine::IsBusy(bool) {
  if (!open_) return false;
  auto deadline = platform::Clock::now() + std::chrono::milliseconds(kBusyWaitMs);
  while (Busy()) {
    if (KeyStops()) {
      Stop();
      return false;
    }
    // Rounded up so that 0.4 ms left still waits 1 ms instead of counting as expired.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - platform::Clock::now()).count();
    if (left <= 0) {
      platform::PostWakeup(EngineWakeupMessage);
      return true;
    }
    console::WaitMessage(static_cast<int>(left));
  }
  return false;
}

void TEspeakEngine::Feed() {
  // feeding_ keeps a nested call from reusing samples_ in the middle of a transfer.
  if (!open_ || feeding_) return;
  feeding_ = true;
  if (file_.IsOpen()) {
    samples_.clear();
    platform::EspeakStreamTake(samples_, platform::EspeakStreamWaiting());
    file_.Write(Format(), SampleBytes());
  } else if (KeyStops()) {
    Stop();
  } else {
    // Room is in bytes and a sample takes two, so room for 5 bytes takes 2 samples.
    for (std::size_t room = sink_.Room(); room >= sizeof(std::int16_t); room = sink_.Room()) {
      samples_.clear();
      if (platform::EspeakStreamTake(samples_, room / sizeof(std::int16_t)) == 0) break;
      sink_.Write(Format(), SampleBytes());
    }
    if (platform::EspeakStreamWaiting() > 0)
      feeder_->SetDeadline(platform::Clock::now() + std::chrono::milliseconds(kFeedRetryMs));
  }
  feeding_ = false;
}

std::span<const std::uint8_t> TEspeakEngine::SampleBytes() const {
  return {reinterpret_cast<const std::uint8_t*>(samples_.data()), samples_.size() * sizeof(std::int16_t)};
}

void TEspeakEngine::Stop() {
  if (!open_) return;
  // Discarded before the sink stops, so these samples cannot refill it afterwards.
  platform::EspeakStreamDiscard();
  if (!file_.IsOpen()) sink_.Stop();
}

void TEspeakEngine::Close() {
  // open_ is cleared at the very end because IsBusy and Feed do nothing without it.
  if (!open_) return;
  while (IsBusy(false)) console::Pause(kCloseStepMs);
  if (file_.IsOpen()) {
    Feed();
    file_.Finish();
  }
  platform::EspeakStreamEnd();
  feeder_.reset();
  open_ = false;
}

}  // namespace engines
