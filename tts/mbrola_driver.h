#pragma once
// The own engine as the program drives it: binds the MBROLA-compatible synthesizer library at
// run time, loads the language files, runs a text through the front end line by line into the
// synthesizer and sends the samples (16000 Hz, 16-bit mono) to the wave output or a WAVE file.
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace tts {

// The program's wave output, used when no output file is set.
struct TWaveOutput {
  // Plays a 44-byte header and its samples; copies them before returning.
  std::function<void(std::span<const std::uint8_t> image)> PlayImage;
  std::function<bool()> Playing;
  std::function<void()> Stop;
  // Speed switches of the wave output, held off while synthesized audio is handed over.
  bool* FastPlayback = nullptr;
  bool* CompressPlayback = nullptr;
};
void SetWaveOutput(TWaveOutput output);

// Bytes of samples handed to the wave output at most at once, and at least.
inline constexpr std::size_t kPlayImageBytes = 64000;
inline constexpr std::size_t kShortestPlayBytes = 256;

inline constexpr const char* kMbrolaLibraryName = "libmbrola.so";

// The folder of the engine's voice and language files, without a trailing '/': the program's
// folder when it holds the synthesizer library, else the suite data folder's "tarlatts", else
// the installed data folder's "tarlatts".
std::string TtsFolder();
// The synthesizer library: in TtsFolder when it is there, else in the private library folder
// of the installed layout, which the build tree shares (lib/<triplet>/livraud beside bin).
std::string MbrolaLibraryPath();
// Loads the library from MbrolaLibraryPath and resolves its 23 entry points; one missing name
// releases it again and fails.
bool BindMbrola();
void UnbindMbrola();
bool MbrolaBound();

// Empty: play on the wave output. Takes effect at the next TtsStart.
void SetOutputFile(const std::string& name);
// Empty paths mean portug.nrl, .exc, .abr, .pro and .dfn. False when the library, the voice,
// a language file or the output file fails (TtsLastError tells which of the last two).
bool TtsStart(const std::string& voice, const std::string& rules, const std::string& exceptions,
              const std::string& abbreviations, const std::string& prosody,
              const std::string& diphones);
void SetVoiceFactors(double pitch, double duration);
// Returns once all audio of the text is queued or written; false when the synthesizer
// refused a line (it is started again and the rest of the text still sent) or a write failed.
bool TtsSpeak(const std::string& text);
bool TtsIsBusy();
void TtsStop();
// Fixes the output file's header, releases the language data, the voice and the library.
void TtsClose();
const std::string& TtsLastError();

}  // namespace tts
