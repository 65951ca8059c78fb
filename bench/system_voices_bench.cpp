// Latency of the eSpeak NG voices against the built-in voice, both speaking through the wave
// output to a capture that plays in real time: from SpeakText to the first block queued on the
// device, and from a key arriving to the end of the wait for silence (everything dropped).
// Settings come from $AUDIRA_CONFIG; prints one line per voice: "NAME FIRST_MS SILENCE_MS"
// (medians over the runs).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "console/back_end.h"
#include "console/console.h"
#include "console/keyboard.h"
#include "console/message_pump.h"
#include "engines/dispatcher.h"
#include "platform/event_loop.h"
#include "speech/speak.h"
#include "speech/speak_control.h"
#include "speech/startup.h"
#include "speech/state.h"
#include "sound/wave.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRuns = 15;
// The key comes this long after the text was handed over, in the middle of the speech.
constexpr auto kKeyAfter = std::chrono::milliseconds(600);
const std::string kText =
    "O livro foi convertido e salvo na pasta de documentos, com as imagens ao lado do texto. "
    "O livro foi convertido e salvo na pasta de documentos, com as imagens ao lado do texto.";

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct TRun {
  double first_audio, silence;
};

// One text spoken until a key silences it.
TRun SpeakUntilKey() {
  Clock::time_point start = Clock::now(), first{}, key{};
  platform::TTimer probe(start, [&](platform::TTimer& timer) {
    if (first == Clock::time_point{} && sound::QueuedBlocks > 0) first = Clock::now();
    timer.SetDeadline(Clock::now() + std::chrono::microseconds(250));
  });
  platform::TTimer press(start + kKeyAfter, [&](platform::TTimer&) {
    key = Clock::now();
    console::PushKey(' ');
  });
  speech::SpeakText(kText);
  speech::WaitWhileSpeaking();
  Clock::time_point silent = Clock::now();
  speech::FlushKeyboard();
  return {Ms(first - start), Ms(silent - key)};
}

void Measure(const char* name) {
  std::vector<double> first, silence;
  for (int i = 0; i < kRuns; ++i) {
    TRun run = SpeakUntilKey();
    first.push_back(run.first_audio);
    silence.push_back(run.silence);
    console::Pause(100);
  }
  std::printf("%s %.2f %.2f\n", name, Median(first), Median(silence));
}

}  // namespace

int main() {
  console::SelectConsoleBackEnd(console::TConsoleBackEnd::kHeadless);
  speech::SpeechModuleStart();
  speech::SpeechStart(0, "");
  Measure("builtin");
  if (!engines::EngineOpen(1, 0, 0, "", 5)) {
    std::fprintf(stderr, "system_voices: the eSpeak NG voice did not open\n");
    return 1;
  }
  speech::EngineActive = true;
  Measure("espeak");
  speech::SpeechStop();
  return 0;
}
