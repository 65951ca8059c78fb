/*
 * Passes a text through a fixed chain of stages, each turning a list of lines into the next, and
 * stops after the stage asked for by name. The small adapters give the stage functions one common
 * signature so that they fit the table; only the MBROLA stage uses the factors.
 */
#include "tts/front_end.h"

#include <algorithm>

#include "tts/normalizer.h"
#include "tts/prosody.h"
#include "tts/timing.h"
#include "tts/transcription.h"

namespace tts {
namespace {

using Lines = std::vector<std::string>;

Lines Normalize(const Lines& text, const TVoiceFactors&) { return {NormalizeText(text.front())}; }
Lines Phrases(const Lines& normalized, const TVoiceFactors&) {
  return MarkPhrases(normalized.front());
}
Lines Levels(const Lines& marked, const TVoiceFactors&) { return ApplyProsodySpecs(marked); }
Lines Phonemes(const Lines& levels, const TVoiceFactors&) { return TranscribeTokens(levels); }
Lines Mbrola(const Lines& phonemes, const TVoiceFactors& factors) {
  return BuildMbrolaLines(phonemes, factors.Pitch, factors.Duration);
}

// One stage: its name and the function that turns the lines of the stage before it into its own.
// The first stage reads a single line, the text.
struct TFrontEndStage {
  std::string_view Name;
  std::vector<std::string> (*Run)(const std::vector<std::string>& lines,
                                  const TVoiceFactors& factors);
};

constexpr TFrontEndStage kStages[] = {
    {"normalized", Normalize}, {"phrases", Phrases}, {"levels", Levels},
    {"phonemes", Phonemes},    {"mbrola", Mbrola},
};

}  // namespace

TVoiceFactors VoiceFactorsOf(int rate, int pitch) {
  // Pitch 0 gives 1.0 and pitch 11 gives 2.0. Rate 0 gives a duration of 0.8 and rate 11 about
  // 0.07; a rate of 12 would bring it to zero.
  return {.Pitch = (pitch + 11) / 11.0, .Duration = 0.8 - rate / 15.0};
}


Lines RunFrontEnd(const std::string& text, std::string_view last, const TVoiceFactors& factors) {
  const auto* end = std::find_if(std::begin(kStages), std::end(kStages),
                                 [&](const TFrontEndStage& stage) { return stage.Name == last; });
  // An unknown name is refused before any stage has run.
  if (end == std::end(kStages)) return {};
  Lines lines{text};
  // The named stage is included: "levels" runs the first three.
  for (const auto* stage = std::begin(kStages); stage <= end; ++stage)
    lines = stage->Run(lines, factors);
  return lines;
}

}  // namespace tts
