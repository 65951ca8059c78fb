/*
 * Brings the speech interface from the stored suite settings to a state in which text can be
 * spoken, and takes it down again. The one-time module start prepares wave output, tone functions,
 * engine adapters, typing switches and the click. SpeechStart runs it if needed, loads the tuning
 * of a speed level, starts the diphone engine and then opens the optional engine. The tuning also
 * sets the diphone database name, so it is loaded before that engine starts. Results stay in the
 * globals of speech/state.h and in the sound playback switches.
 */
#include "speech/startup.h"

#include "console/braille_keyboard.h"
#include "console/console.h"
#include "console/magnifier.h"
#include "console/settings.h"
#include "engines/diphone.h"
#include "engines/dispatcher.h"
#include "engines/missing_engine.h"
#include "engines/own_tts_adapter.h"
#include "engines/system_voices.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "sound/device_sink.h"
#include "sound/wave.h"
#include "speech/speak_control.h"
#include "speech/speak_sounds.h"
#include "speech/state.h"
#include "speech/tones.h"

namespace speech {

namespace {

bool g_module_started = false;

bool FirstIsS(const std::string& value) {
  return !value.empty() && platform::AsciiUpper(value[0]) == 'S';
}

// The whole value as a decimal integer, blanks and tabs around it allowed, or fallback when it
// is not one.
int NumberOr(const std::string& value, int fallback) {
  return platform::ParseWholeNumber(platform::Trim(value, platform::kBlankAndTab)).value_or(fallback);
}

// An absent setting counts as off; a filled one is on unless it starts with N or n.
bool Switch(const std::string& value) {
  return !value.empty() && value[0] != 'N' && value[0] != 'n';
}

// A short noise burst: the first quarter pseudo-random values from 128 to 187, then silence.
void BuildClickSound() {
  // The length the header announces: 256 samples at 11025 Hz last about 23 ms, 128 about 12 ms.
  // The loop fills all 256 bytes either way; the noise takes the first 64 or 32.
  int n = ShortClicks ? 128 : 256;
  std::uint32_t seed = 0;
  std::uint8_t* samples = ClickSound.data() + platform::WaveHeaderSize;
  for (int i = 0; i < 256; ++i) {
    // Unsigned wrap-around keeps the seed in 32 bits. Times 60, upper half kept, it scales to
    // 0..59: the first seed, 1, gives sample 128, the second, 134775814, gives 129.
    seed = seed * 134775813u + 1;
    samples[i] = i < n / 4 ? static_cast<std::uint8_t>(128 + (std::uint64_t{seed} * 60 >> 32)) : 128;
  }
  platform::BuildWaveHeader(ClickSound.data(), n, 11025, 1, 8);
}

// Nothing can be spoken: show why without speech, wait for Enter and end.
[[noreturn]] void FailStart(int code) {
  std::string lines = "Erro de inicializa\xE7\xE3o: " + std::to_string(code) + "\r\n" +
                      "Banco de dados de voz: " + engines::DiphoneDatabaseName + "\r\n";
  console::ConsoleWrite(lines);
  engines::DiphoneStop();
  char line[80];
  console::ConsoleReadLine(line, sizeof line);
  console::CloseConsole(1);
}

}  // namespace

void SpeechModuleStart() {
  g_module_started = true;
  sound::WaveModuleStart();
  console::AddCloseHandler(sound::WaveModuleEnd);
  console::SetToneFunctions(StartTone, StopTone);
  engines::InstallSystemVoices();
  static sound::TDeviceSink own_engine_output(sound::TDeviceSink::TSpeed::kAsRecorded);
  engines::InstallOwnTtsAdapter(own_engine_output);
  EchoTyping = FirstIsS(console::ReadSuiteSettingDefault("AUDIRA", "FALANDO", "Sim"));
  EngineTextPending = true;
  console::LegacySettings = FirstIsS(console::ReadSuiteSetting("AUDIRA", "LEGADO"));
  console::ReadSuiteSettingDefault("AUDIRA", "ECOAROPCAO", "Sim");
  SpeakEverything = FirstIsS(console::ReadSuiteSettingDefault("AUDIRA", "FALARTUDO", "Sim"));
  ShortClicks = FirstIsS(console::ReadSuiteSettingDefault("AUDIRA", "BIPSCLECSCURTOS", "NAO"));
  BuildClickSound();
}

void SpeechStart(int level, const std::string& prompt_folder) {
  if (!g_module_started) SpeechModuleStart();
  console::ReadLowVisionSettings();
  console::LegacySettings = FirstIsS(console::ReadSuiteSetting("AUDIRA", "LEGADO"));
  if (level < 1) level = NumberOr(console::ReadSuiteSetting("TRADUTOR", "VELOCIDADE"), 0);
  // A missing or non-numeric setting arrives here as 0 and gives level 3, as does a 7 passed by
  // the caller.
  if (level < 1 || level > 5) level = 3;
  LoadSynthesizerTuning(level);
  int code = engines::DiphoneStart();
  if (code != 0) FailStart(code);
  PromptFolder = platform::WithSlash(prompt_folder);
  LoadSynthesizerTuning(level);
  EngineActive = false;
  MissingEngine.clear();
  std::string engine = console::ReadSuiteSetting("TRADUTOR", "SAPI");
  if (!engine.empty() && platform::AsciiUpper(engine[0]) != 'N') {
    int voice = NumberOr(console::ReadSuiteSetting("SERVFALA", "VOZ"), 0);
    int rate = NumberOr(console::ReadSuiteSetting("SERVFALA", "VELOCIDADE"), 0);
    int pitch = NumberOr(console::ReadSuiteSetting("SERVFALA", "TOM"), 0);
    int kind = NumberOr(console::ReadSuiteSetting("SERVFALA", "TIPOSAPI"), 0);
    // Rates above 10 are kept only for the dispatcher voices; for another kind a stored 50 becomes
    // 0.
    if (kind != engines::kDispatcherVoicesKind && rate > 10) rate = 0;
    EngineActive = engines::EngineOpen(voice, rate, pitch, "", kind);
    // A failed open does not end the start, since the diphone engine is already running; the
    // reason is only recorded.
    if (!EngineActive) MissingEngine = engines::MissingEnginePart(kind);
  }
}

void LoadSynthesizerTuning(int level) {
  SpeedLevel = level;
  // Suffix of each key: level 3 reads DIFONES3, CORTEFON3 and so on.
  std::string n = std::to_string(level).substr(0, 2);
  auto value = [&n](const char* key) {
    return console::ReadSuiteSetting("SINTETIZADOR", std::string(key) + n);
  };
  engines::DiphoneDatabaseName = value("DIFONES").substr(0, 8);
  int cut = NumberOr(value("CORTEFON"), 0);
  int overlap = NumberOr(value("SOBRAFON"), 0);
  int word_gap = NumberOr(value("INTERPAL"), 0);
  bool compress = Switch(value("CORTAFALA"));
  bool fast = Switch(value("RAPIDINHO"));
  engines::DiphoneSetTuning(cut, overlap, word_gap);
  sound::FastPlayback = fast;
  sound::CompressPlayback = compress;
  PeriodPause = NumberOr(value("PAUSAPONTO"), 250);
  CommaPause = NumberOr(value("PAUSAVIRG"), 150);
  ColonPause = NumberOr(value("PAUSADOISPONTOS"), 200);
}

void SpeechStop() {
  WaitWhileSpeaking();
  StopSpeech();
  if (EngineActive) {
    engines::EngineClose();
    EngineActive = false;
  }
  engines::DiphoneStop();
}

}  // namespace speech
