/*
 * Finds the language files from the TARLATTS settings and starts the engine with them, then
 * applies the rate and pitch.
 */
#include "tts/own_engine.h"

#include "console/settings.h"
#include "tts/front_end.h"
#include "tts/mbrola_driver.h"

namespace tts {

TLanguageFiles LanguageFilesFromSettings(const std::string& folder) {
  return FindLanguageFiles(folder.empty() ? console::ReadSuiteSetting("TARLATTS", "DIR") : folder,
                           console::ReadSuiteSetting("TARLATTS", "BASE"));
}

bool StartOwnEngine(const TOwnEngineFiles& files, int rate, int pitch) {
  const TLanguageFiles& language = files.Language;
  // The result is kept rather than returned at once, so the voice factors are set after a failed
  // start too.
  bool started = TtsStart(files.Voice, language.Rules, language.Exceptions, language.Abbreviations,
                          language.Prosody, language.Diphones);
  const TVoiceFactors factors = VoiceFactorsOf(rate, pitch);
  SetVoiceFactors(factors.Pitch, factors.Duration);
  return started;
}

}  // namespace tts
