// The library synthesizes on its own thread and calls Receive there. Receive only appends to a
// buffer under a lock and wakes the event loop; everything else runs on the program's thread.
//
// Every text carries the generation it was queued in. Discarding starts a new generation, and
// Receive asks the library to abandon any text of an older one at its next buffer. This stands
// in for espeak_Cancel, which waits for the whole current text to be synthesized and then leaves
// the library's thread asleep for up to 150 ms before it takes the next text.
#include "platform/espeak_stream.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/espeak_library.h"
#include "platform/event_loop.h"

namespace platform {
namespace {

// Milliseconds of sound per call of Receive: small, so that the first sound comes soon.
constexpr int kBufferMs = 40;
// The longest a text waits for the library to drop the texts discarded before it.
constexpr auto kDiscardedDrainWait = std::chrono::seconds(1);

std::mutex g_mutex;
// Guarded by g_mutex.
std::uintptr_t g_generation = 1;
std::vector<std::int16_t> g_samples;
std::size_t g_taken = 0;  // samples of g_samples already taken
int g_texts_open = 0;     // texts of this generation queued and not yet ended
bool g_ready_posted = false;

// Only touched on the program's thread.
bool g_started = false;
int g_rate = 0;
std::function<void()> g_ready;

void PostReady() {
  if (g_ready_posted) return;
  g_ready_posted = true;
  RunOnLoop([] {
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      g_ready_posted = false;
    }
    if (g_ready) g_ready();
  });
}

std::uintptr_t GenerationOf(const espeak_EVENT* events) {
  return reinterpret_cast<std::uintptr_t>(events ? events->user_data : nullptr);
}

// Returns 1 to make the library abandon the text.
int Receive(short* wav, int count, espeak_EVENT* events) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (GenerationOf(events) != g_generation) return 1;
  bool ended = false;
  for (espeak_EVENT* e = events; e && e->type != espeakEVENT_LIST_TERMINATED; ++e)
    if (e->type == espeakEVENT_MSG_TERMINATED) ended = true;
  if (wav && count > 0) g_samples.insert(g_samples.end(), wav, wav + count);
  if (ended && g_texts_open > 0) --g_texts_open;
  if ((wav && count > 0) || ended) PostReady();
  return 0;
}

void ForgetAll() {
  std::lock_guard<std::mutex> lock(g_mutex);
  ++g_generation;
  g_samples.clear();
  g_taken = 0;
  g_texts_open = 0;
}

}  // namespace

bool EspeakStreamStart(std::function<void()> ready) {
  g_ready = std::move(ready);
  if (g_started) return true;
  const TEspeakLibrary& espeak = EspeakLibrary();
  if (!espeak.Loaded) return false;
  int rate = espeak.Initialize(AUDIO_OUTPUT_RETRIEVAL, kBufferMs, nullptr, espeakINITIALIZE_DONT_EXIT);
  if (rate <= 0) return false;
  espeak.SetSynthCallback(Receive);
  g_rate = rate;
  g_started = true;
  return true;
}

void EspeakStreamEnd() {
  if (!g_started) return;
  ForgetAll();
  EspeakLibrary().Terminate();
  g_started = false;
  g_ready = nullptr;
}

int EspeakStreamRate() { return g_rate; }

std::vector<TEspeakVoiceInfo> EspeakStreamVoices() {
  std::vector<TEspeakVoiceInfo> voices;
  if (!g_started) return voices;
  const espeak_VOICE** list = EspeakLibrary().ListVoices(nullptr);
  for (int i = 0; list && list[i]; ++i) {
    // languages holds a priority byte, then the language name, for each language.
    const char* languages = list[i]->languages;
    voices.push_back({list[i]->identifier ? list[i]->identifier : "", list[i]->name ? list[i]->name : "",
                      languages && languages[0] ? languages + 1 : ""});
  }
  return voices;
}

bool EspeakStreamSelectVoice(const std::string& identifier) {
  return g_started && EspeakLibrary().SetVoiceByName(identifier.c_str()) == EE_OK;
}

std::string EspeakStreamVoiceInUse() {
  const espeak_VOICE* voice = g_started ? EspeakLibrary().GetCurrentVoice() : nullptr;
  return voice && voice->identifier ? voice->identifier : "";
}

bool EspeakStreamSetRate(int words_per_minute) {
  return g_started && EspeakLibrary().SetParameter(espeakRATE, words_per_minute, 0) == EE_OK;
}

bool EspeakStreamSay(const std::string& utf8_text) {
  if (!g_started) return false;
  std::uintptr_t generation;
  bool only_discarded_queued;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    generation = g_generation;
    only_discarded_queued = g_texts_open == 0;
    ++g_texts_open;
  }
  // Not under the lock: the library waits here for its thread, which may be in Receive.
  auto synth = [&] {
    return EspeakLibrary().Synth(utf8_text.c_str(), utf8_text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                                 nullptr, reinterpret_cast<void*>(generation));
  };
  espeak_ERROR result = synth();
  // A queue filled only by discarded texts empties soon, each being dropped at its first buffer;
  // the text after a stop waits for that instead of being refused.
  const auto deadline = Clock::now() + kDiscardedDrainWait;
  while (result == EE_BUFFER_FULL && only_discarded_queued && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    result = synth();
  }
  if (result == EE_OK) return true;
  std::lock_guard<std::mutex> lock(g_mutex);
  if (generation == g_generation && g_texts_open > 0) --g_texts_open;
  return false;
}

void EspeakStreamDiscard() { ForgetAll(); }

std::size_t EspeakStreamTake(std::vector<std::int16_t>& into, std::size_t max_samples) {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::size_t count = std::min(max_samples, g_samples.size() - g_taken);
  into.insert(into.end(), g_samples.begin() + g_taken, g_samples.begin() + g_taken + count);
  g_taken += count;
  // Drop what was taken once it is a good part of the buffer, not on every take.
  if (g_taken == g_samples.size() || g_taken > (std::size_t{1} << 16)) {
    g_samples.erase(g_samples.begin(), g_samples.begin() + g_taken);
    g_taken = 0;
  }
  return count;
}

std::size_t EspeakStreamWaiting() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_samples.size() - g_taken;
}

bool EspeakStreamSpeaking() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_texts_open > 0;
}

}  // namespace platform
