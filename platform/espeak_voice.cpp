/*
 * Turns text into samples and timed events with eSpeak NG in synchronous mode. EspeakSynthesize
 * points `current` at the caller's output, and the library then calls Collect, which appends to it
 * until Synchronize returns. EspeakOpen must succeed first: before that, settings are ignored and
 * synthesis yields nothing. The shared state has no lock, so calls must not overlap.
 */
#include "platform/espeak_voice.h"

#include <cmath>
#include <cstring>

#include "platform/espeak_library.h"

namespace platform {

namespace {

bool opened = false;
int sample_rate = 0;
TVoiceOutput* current = nullptr;

// Events are timed in milliseconds: at 22050 samples a second, 40 ms is sample 882.
std::size_t MsToSample(int ms) { return std::size_t(std::llround(double(ms) * sample_rate / 1000.0)); }

int Collect(short* wav, int count, espeak_EVENT* events) {
  if (!current) return 0;
  // The library may pass a null `wav` at the end of a text, while `events` still holds entries to
  // record.
  if (wav && count > 0) current->Samples.insert(current->Samples.end(), wav, wav + count);
  for (espeak_EVENT* e = events; e && e->type != espeakEVENT_LIST_TERMINATED; ++e) {
    // End is only a starting value: each kept type sets its own kind below, and other types are
    // skipped before the push.
    TVoiceEvent event{TVoiceEvent::TKind::End, MsToSample(e->audio_position), 0, 0, {}};
    switch (e->type) {
      case espeakEVENT_WORD:
        event.Kind = TVoiceEvent::TKind::Word;
        event.TextPosition = e->text_position;
        event.TextLength = e->length;
        break;
      case espeakEVENT_PHONEME:
        event.Kind = TVoiceEvent::TKind::Phoneme;
        // A mnemonic that fills the whole field has no terminating zero, so the length is bounded
        // by the field's size.
        event.Phoneme.assign(e->id.string, strnlen(e->id.string, sizeof e->id.string));
        break;
      case espeakEVENT_SENTENCE:
        event.Kind = TVoiceEvent::TKind::Sentence;
        break;
      case espeakEVENT_MSG_TERMINATED:
        event.Kind = TVoiceEvent::TKind::End;
        break;
      default:
        continue;
    }
    current->Events.push_back(std::move(event));
  }
  return 0;
}

void SetParameter(espeak_PARAMETER parameter, int value) {
  if (opened) EspeakLibrary().SetParameter(parameter, value, 0);
}

}  // namespace

bool EspeakOpen(const std::string& voice) {
  const TEspeakLibrary& espeak = EspeakLibrary();
  if (!opened) {
    if (!espeak.Loaded) return false;
    // Initialized once per process; after a failure `opened` stays false, so the next call tries
    // again. Later calls only change the voice.
    sample_rate = espeak.Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr,
                                    espeakINITIALIZE_PHONEME_EVENTS | espeakINITIALIZE_DONT_EXIT);
    if (sample_rate <= 0) return false;
    espeak.SetSynthCallback(Collect);
    opened = true;
  }
  return espeak.SetVoiceByName(voice.c_str()) == EE_OK;
}

void EspeakSetRate(int words_per_minute) { SetParameter(espeakRATE, words_per_minute); }
void EspeakSetPitch(int pitch) { SetParameter(espeakPITCH, pitch); }
void EspeakSetPitchRange(int range) { SetParameter(espeakRANGE, range); }

bool EspeakSynthesize(const std::string& utf8_text, bool phonemes, TVoiceOutput& out) {
  out = TVoiceOutput();
  out.Rate = sample_rate;
  if (!opened) return false;
  std::string text = phonemes ? "[[" + utf8_text + "]]" : utf8_text;
  current = &out;
  unsigned flags = espeakCHARS_UTF8 | (phonemes ? espeakPHONEMES : 0);
  const TEspeakLibrary& espeak = EspeakLibrary();
  // The size counts the terminating zero.
  espeak_ERROR result = espeak.Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, flags, nullptr, nullptr);
  // Must come before `current` is cleared, since Collect drops whatever arrives while it is null.
  espeak.Synchronize();
  current = nullptr;
  return result == EE_OK;
}

std::string EspeakPhonemesOf(const std::string& utf8_text) {
  if (!opened) return {};
  std::string result;
  const void* text = utf8_text.c_str();
  while (text) {
    // Each call converts one clause and moves `text` past it, setting it to null at the end; the
    // pieces are joined with spaces.
    const char* piece = EspeakLibrary().TextToPhonemes(&text, espeakCHARS_UTF8, 0);
    if (!piece) break;
    if (!result.empty()) result += ' ';
    result += piece;
  }
  return result;
}

}  // namespace platform
