/*
 * Speaks text through the MBROLA library, which is bound at run time. TtsStart binds it, gives it
 * a voice, loads the language files and opens the output file if one is named; TtsSpeak then
 * writes the text's MBROLA lines one by one and moves the samples to that file or to the play
 * sink, until TtsClose releases everything. All of this shares the variables below, so there is
 * one voice and one output at a time.
 */
#include "tts/mbrola_driver.h"

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/paths.h"
#include "platform/shared_library.h"
#include "platform/strings.h"
#include "sound/wave_file_sink.h"
#include "tts/front_end.h"
#include "tts/language_files.h"
#include "tts/letter_rules.h"
#include "tts/timing.h"
#include "tts/tts_folder.h"

namespace tts {

namespace {

constexpr sound::TPcmFormat kFormat{.Rate = 16000, .Bits = 16, .Channels = 1};
constexpr int kReadSamples = 32000;

// The synthesizer library: the functions the engine calls, and the rest of the 23 names every
// such library exports.
struct TMbrola : platform::TRunTimeLibrary {
  TMbrola() {
    Require({"init_rename_MBR", "readtype_MBR", "lastError_MBR", "lastErrorStr_MBR", "getNoError_MBR",
             "setFreq_MBR", "getFreq_MBR", "setVolumeRatio_MBR", "getVolumeRatio_MBR", "getVersion_MBR",
             "getDatabaseInfo_MBR", "setParser_MBR", "init_Phone", "reset_Phone", "close_Phone",
             "appendf0_Phone"});
  }
  platform::TLibraryFunction<int (*)(char*)> Init{*this, "init_MBR"};
  platform::TLibraryFunction<int (*)(char*)> Write{*this, "write_MBR"};
  platform::TLibraryFunction<int (*)()> Flush{*this, "flush_MBR"};
  platform::TLibraryFunction<int (*)(short*, int)> Read{*this, "read_MBR"};
  platform::TLibraryFunction<void (*)()> Close{*this, "close_MBR"};
  platform::TLibraryFunction<int (*)()> Reset{*this, "reset_MBR"};
  platform::TLibraryFunction<void (*)(int)> SetNoError{*this, "setNoError_MBR"};
};

TMbrola g_mbrola;

sound::TSink* g_play = nullptr;
std::string g_voice_path;
std::string g_output_name;
sound::TWaveFileSink g_file;
double g_pitch_factor = 1.0;
double g_duration_factor = 1.0;
std::string g_last_error;

// The path stays in g_voice_path so that Restart can give the same voice again.
int InitVoice() { return g_mbrola.Init(g_voice_path.data()); }

std::string OrDefault(const std::string& path, const char* fallback) {
  return path.empty() ? fallback : path;
}

// The output file when one is open, else the play sink (none: nothing is heard).
sound::TSink* Output() { return g_file.IsOpen() ? &g_file : g_play; }

// Collects samples and hands them to the play sink before they would reach kPlayImageBytes.
class TPlayBlock {
 public:
  explicit TPlayBlock(sound::TSink& sink) : sink_(sink) {}
  void Add(const std::uint8_t* bytes, std::size_t n) {
    // Hands over what is held when the new piece would reach the limit. The piece itself must fit
    // in the block, as nothing splits it; TtsSpeak adds at most 64000 bytes at a time.
    if (pos_ > 0 && pos_ + n >= kPlayImageBytes) Hand();
    std::copy(bytes, bytes + n, block_.begin() + pos_);
    pos_ += n;
  }
  void Finish() {
    if (pos_ == 0) return;
    // A short remainder is filled up with zeros, which are silence in 16-bit samples.
    if (pos_ < kShortestPlayBytes) {
      std::fill(block_.begin() + pos_, block_.begin() + kShortestPlayBytes, 0);
      pos_ = kShortestPlayBytes;
    }
    Hand();
  }

 private:
  void Hand() {
    sink_.Write(kFormat, std::span<const std::uint8_t>(block_.data(), pos_));
    pos_ = 0;
  }

  sound::TSink& sink_;
  std::vector<std::uint8_t> block_ = std::vector<std::uint8_t>(kPlayImageBytes);
  std::size_t pos_ = 0;
};

// The synthesizer again after it refused a line: released, bound and given the voice anew.
void Restart() {
  // Close is a function of the library, so it has to be called before the library is released.
  // Binding again may fail, which is why TtsSpeak checks Loaded afterwards.
  g_mbrola.Close();
  UnbindMbrola();
  if (BindMbrola()) InitVoice();
}

}  // namespace

// The sink is not owned and must outlive its use here; null turns playing off.
void SetPlaySink(sound::TSink* sink) { g_play = sink; }

bool BindMbrola() {
  return g_mbrola.Loaded || g_mbrola.Load(MbrolaLibraryPath());
}

void UnbindMbrola() { g_mbrola.Release(); }

bool MbrolaBound() { return g_mbrola.Loaded; }

// Only remembers the name; the file is opened by the next TtsStart, and an empty name means
// playing.
void SetOutputFile(const std::string& name) { g_output_name = name; }

void SetVoiceFactors(double pitch, double duration) {
  g_pitch_factor = pitch;
  g_duration_factor = duration;
}

const std::string& TtsLastError() { return g_last_error; }

bool TtsStart(const std::string& voice, const std::string& rules, const std::string& exceptions,
              const std::string& abbreviations, const std::string& prosody,
              const std::string& diphones) {
  if (!BindMbrola()) return false;
  const std::string folder = TtsFolder();
  // The installed folder is the fallback: the engine's folder and then its "tarlatts" subfolder
  // are tried first, and the first existing path wins.
  g_voice_path = std::string(kInstalledTtsFolder) + "/" + voice;
  for (const std::string& candidate : {folder + "/" + voice, folder + "/tarlatts/" + voice})
    if (std::filesystem::exists(candidate)) {
      g_voice_path = candidate;
      break;
    }
  if (InitVoice() < 0) {
    UnbindMbrola();
    return false;
  }
  const std::string error = LoadLanguageFiles(
      {OrDefault(rules, "portug.nrl"), OrDefault(exceptions, "portug.exc"),
       OrDefault(abbreviations, "portug.abr"), OrDefault(prosody, "portug.pro"),
       OrDefault(diphones, "portug.dfn")});
  if (!error.empty()) {
    g_last_error = error;
    return false;
  }
  // A file left open by an earlier start would go on taking the samples, since an open file comes
  // before the play sink.
  if (g_file.IsOpen()) g_file.Finish();
  if (g_output_name.empty()) {
    g_mbrola.SetNoError(0);
    return true;
  }
  if (!g_file.Open(g_output_name, kFormat, platform::TWavePlacement::kInPlace)) return false;
  if (g_file.Failed()) {
    g_last_error = "Arquivo de sa\xED" "da n\xE3o pode ser criado";
    g_file.Finish();
    return false;
  }
  return true;
}

bool TtsSpeak(const std::string& text) {
  // Blank text counts as spoken, even when no library is bound.
  if (platform::Trim(text, " \t\r\n").empty()) return true;
  if (!g_mbrola.Loaded) return false;
  const std::vector<std::string> lines =
      RunFrontEnd(text, "mbrola", TVoiceFactors{.Pitch = g_pitch_factor, .Duration = g_duration_factor});
  std::optional<TPlayBlock> block;
  // With neither a file nor a sink the samples are still read, then dropped.
  if (!g_file.IsOpen() && g_play) block.emplace(*g_play);
  bool result = true;
  g_mbrola.Reset();
  g_mbrola.SetNoError(-63);
  std::vector<short> samples(kReadSamples);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool last = i + 1 == lines.size();
    // An empty last line is still written, because the flush below depends on reaching the last
    // index.
    if (lines[i].empty() && !last) continue;
    std::string line = lines[i] + "\r\n";
    if (g_mbrola.Write(line.data()) < 0) {
      // The refused line is lost, but the lines after it are still spoken if the library could be
      // bound again; the result is false either way.
      Restart();
      result = false;
      if (!g_mbrola.Loaded) break;
    }
    if (last) g_mbrola.Flush();
    // Takes out all samples that are ready before the next line is written. Read returns a count
    // of samples, and each is two bytes: 32000 samples make 64000 bytes.
    for (int got; (got = g_mbrola.Read(samples.data(), kReadSamples)) > 0;) {
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(samples.data());
      const std::size_t n = static_cast<std::size_t>(got) * 2;
      if (g_file.IsOpen()) {
        if (!g_file.Write(kFormat, {bytes, n})) result = false;
      } else if (block) {
        block->Add(bytes, n);
      }
    }
  }
  // Without this the samples still held in the block would never be heard.
  if (block) block->Finish();
  return result;
}

bool TtsIsBusy() {
  sound::TSink* output = Output();
  return output && output->Busy();
}

void TtsStop() {
  if (sound::TSink* output = Output()) output->Stop();
}

void TtsClose() {
  // The file is finished first, while the library is released last, after its own Close.
  if (g_file.IsOpen()) g_file.Finish();
  ClearRules();
  ReleaseDiphoneList();
  if (g_mbrola.Loaded) g_mbrola.Close();
  UnbindMbrola();
}

}  // namespace tts
