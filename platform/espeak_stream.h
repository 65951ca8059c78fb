#pragma once
// eSpeak NG speaking in the background: texts are queued to the library's own thread, and the
// 16-bit mono samples it makes come back to the program, in order, to be taken on the event loop.
// One stream per process; the library must not be used in another mode at the same time.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// The library's normal speed, in words per minute.
inline constexpr int EspeakNormalRate = 175;

struct TEspeakVoiceInfo {
  std::string Identifier;  // what selects it, e.g. "roa/pt-BR"
  std::string Name;        // e.g. "Portuguese (Brazil)"
  std::string Language;    // its first language, e.g. "pt-br"
};

// Loads the library's data and starts its thread; false when that fails. ready runs on the event
// loop whenever new samples or the end of a text have arrived.
bool EspeakStreamStart(std::function<void()> ready);
// Drops everything and stops the library's thread.
void EspeakStreamEnd();
// Samples per second of what the stream delivers.
int EspeakStreamRate();
// The installed voices in the library's order.
std::vector<TEspeakVoiceInfo> EspeakStreamVoices();
bool EspeakStreamSelectVoice(const std::string& identifier);
// The identifier of the voice the library speaks with now.
std::string EspeakStreamVoiceInUse();
// Words per minute of the texts queued from now on.
bool EspeakStreamSetRate(int words_per_minute);

// Queues a UTF-8 text behind what is still being spoken; false when the library refuses it.
bool EspeakStreamSay(const std::string& utf8_text);
// Forgets everything queued and being spoken: none of its samples are delivered any more.
void EspeakStreamDiscard();
// Moves up to max_samples delivered samples to the end of into; returns how many.
std::size_t EspeakStreamTake(std::vector<std::int16_t>& into, std::size_t max_samples);
// Samples delivered and not yet taken.
std::size_t EspeakStreamWaiting();
// A queued text has not been fully spoken into samples yet.
bool EspeakStreamSpeaking();

}  // namespace platform
