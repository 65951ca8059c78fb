#include "tts/mbrola_driver.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/paths.h"
#include "platform/shared_library.h"
#include "platform/strings.h"
#include "platform/wave_header.h"
#include "tts/front_end.h"
#include "tts/language_files.h"
#include "tts/letter_rules.h"
#include "tts/timing.h"

namespace tts {

namespace {

constexpr int kRate = 16000;
constexpr int kReadSamples = 32000;
constexpr const char* kInstalledFolder = "/usr/share/audira/tarlatts";

// Every name the library must export; the engine calls only some of them.
constexpr std::array<const char*, 23> kEntryNames = {
    "init_MBR", "init_rename_MBR", "write_MBR", "flush_MBR", "read_MBR", "readtype_MBR",
    "close_MBR", "reset_MBR", "lastError_MBR", "lastErrorStr_MBR", "setNoError_MBR",
    "getNoError_MBR", "setFreq_MBR", "getFreq_MBR", "setVolumeRatio_MBR", "getVolumeRatio_MBR",
    "getVersion_MBR", "getDatabaseInfo_MBR", "setParser_MBR", "init_Phone", "reset_Phone",
    "close_Phone", "appendf0_Phone"};

struct TMbrola {
  int (*Init)(char*);
  int (*Write)(char*);
  int (*Flush)();
  int (*Read)(short*, int);
  void (*Close)();
  int (*Reset)();
  void (*SetNoError)(int);
};

void* g_library = nullptr;
std::array<void*, kEntryNames.size()> g_entries{};
TMbrola g_mbrola{};

TWaveOutput g_wave;
std::string g_voice_path;
std::string g_output_name;
std::FILE* g_file = nullptr;
double g_pitch_factor = 1.0;
double g_duration_factor = 1.0;
std::string g_last_error;

template <typename Function>
void Take(Function& function, const char* name) {
  for (std::size_t i = 0; i < kEntryNames.size(); ++i)
    if (std::string_view(kEntryNames[i]) == name) function = reinterpret_cast<Function>(g_entries[i]);
}

bool HasLibrary(const std::string& folder) {
  return std::filesystem::exists(folder + "/" + kMbrolaLibraryName);
}

int InitVoice() { return g_mbrola.Init(g_voice_path.data()); }

std::string OrDefault(const std::string& path, const char* fallback) {
  return path.empty() ? fallback : path;
}

bool WriteHeader(std::uint32_t data_length) {
  std::uint8_t header[platform::WaveHeaderSize];
  platform::BuildWaveHeader(header, data_length, kRate, 1, 16, 2);
  return std::fwrite(header, 1, sizeof header, g_file) == sizeof header;
}

// Collects samples into the play image and hands it over before it would overflow.
class PlayImage {
 public:
  void Add(const std::uint8_t* bytes, std::size_t n) {
    if (pos_ > 0 && pos_ + n >= kPlayImageBytes) Hand();
    std::copy(bytes, bytes + n, image_.begin() + platform::WaveHeaderSize + pos_);
    pos_ += n;
  }
  void Finish() {
    if (pos_ == 0) return;
    if (pos_ < kShortestPlayBytes) {
      std::fill(image_.begin() + platform::WaveHeaderSize + pos_,
                image_.begin() + platform::WaveHeaderSize + kShortestPlayBytes, 0);
      pos_ = kShortestPlayBytes;
    }
    Hand();
  }

 private:
  void Hand() {
    platform::BuildWaveHeader(image_.data(), static_cast<std::uint32_t>(pos_), kRate, 1, 16, 2);
    if (g_wave.PlayImage)
      g_wave.PlayImage(std::span<const std::uint8_t>(image_.data(), platform::WaveHeaderSize + pos_));
    pos_ = 0;
  }

  std::vector<std::uint8_t> image_ = std::vector<std::uint8_t>(platform::WaveHeaderSize + kPlayImageBytes);
  std::size_t pos_ = 0;
};

// The synthesizer again after it refused a line: released, bound and given the voice anew.
void Restart() {
  g_mbrola.Close();
  UnbindMbrola();
  if (BindMbrola()) InitVoice();
}

}  // namespace

void SetWaveOutput(TWaveOutput output) { g_wave = std::move(output); }

std::string TtsFolder() {
  std::string folder = platform::ProgramFolder();
  if (HasLibrary(folder)) return folder;
  std::string data = platform::SuiteDataFolder() + "/tarlatts";
  if (std::filesystem::is_directory(data)) return data;
  return kInstalledFolder;
}

std::string MbrolaLibraryPath() {
  std::string folder = TtsFolder();
  if (!HasLibrary(folder)) folder = platform::ProgramFolder() + "/../" LIVRAUD_LIBRARY_FOLDER;
  return folder + "/" + kMbrolaLibraryName;
}

bool BindMbrola() {
  if (g_library) return true;
  void* library = platform::LoadSharedLibrary(MbrolaLibraryPath());
  if (!library) return false;
  for (std::size_t i = 0; i < kEntryNames.size(); ++i) {
    g_entries[i] = platform::FindLibrarySymbol(library, kEntryNames[i]);
    if (!g_entries[i]) {
      platform::ReleaseSharedLibrary(library);
      g_entries = {};
      return false;
    }
  }
  g_library = library;
  Take(g_mbrola.Init, "init_MBR");
  Take(g_mbrola.Write, "write_MBR");
  Take(g_mbrola.Flush, "flush_MBR");
  Take(g_mbrola.Read, "read_MBR");
  Take(g_mbrola.Close, "close_MBR");
  Take(g_mbrola.Reset, "reset_MBR");
  Take(g_mbrola.SetNoError, "setNoError_MBR");
  return true;
}

void UnbindMbrola() {
  platform::ReleaseSharedLibrary(g_library);
  g_library = nullptr;
  g_entries = {};
  g_mbrola = {};
}

bool MbrolaBound() { return g_library != nullptr; }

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
  g_voice_path = std::string(kInstalledFolder) + "/" + voice;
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
  if (g_file) std::fclose(g_file);
  g_file = nullptr;
  if (g_output_name.empty()) {
    g_mbrola.SetNoError(0);
    return true;
  }
  g_file = std::fopen(g_output_name.c_str(), "wb");
  if (!g_file) return false;
  if (!WriteHeader(0) || std::fflush(g_file) != 0) {
    g_last_error = "Arquivo de sa\xED" "da n\xE3o pode ser criado";
    std::fclose(g_file);
    g_file = nullptr;
    return false;
  }
  return true;
}

bool TtsSpeak(const std::string& text) {
  if (platform::Trim(text, " \t\r\n").empty()) return true;
  if (!g_library) return false;
  const std::vector<std::string> lines =
      RunFrontEnd(text, "mbrola", TVoiceFactors{.Pitch = g_pitch_factor, .Duration = g_duration_factor});
  bool fast = false, compress = false;
  if (g_wave.FastPlayback) std::swap(fast, *g_wave.FastPlayback);
  if (g_wave.CompressPlayback) std::swap(compress, *g_wave.CompressPlayback);

  bool result = true;
  g_mbrola.Reset();
  g_mbrola.SetNoError(-63);
  PlayImage image;
  std::vector<short> samples(kReadSamples);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool last = i + 1 == lines.size();
    if (lines[i].empty() && !last) continue;
    std::string line = lines[i] + "\r\n";
    if (g_mbrola.Write(line.data()) < 0) {
      Restart();
      result = false;
      if (!g_library) break;
    }
    if (last) g_mbrola.Flush();
    for (int got; (got = g_mbrola.Read(samples.data(), kReadSamples)) > 0;) {
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(samples.data());
      const std::size_t n = static_cast<std::size_t>(got) * 2;
      if (g_file) {
        if (std::fwrite(bytes, 1, n, g_file) != n) result = false;
      } else {
        image.Add(bytes, n);
      }
    }
  }
  if (!g_file) image.Finish();
  if (g_wave.FastPlayback) *g_wave.FastPlayback = fast;
  if (g_wave.CompressPlayback) *g_wave.CompressPlayback = compress;
  return result;
}

bool TtsIsBusy() {
  if (g_file) return false;
  return g_wave.Playing && g_wave.Playing();
}

void TtsStop() {
  if (!g_file && g_wave.Stop) g_wave.Stop();
}

void TtsClose() {
  if (g_file) {
    std::fseek(g_file, 0, SEEK_END);
    const long size = std::ftell(g_file);
    std::rewind(g_file);
    WriteHeader(static_cast<std::uint32_t>(size > platform::WaveHeaderSize ? size - platform::WaveHeaderSize : 0));
    std::fclose(g_file);
    g_file = nullptr;
  }
  ClearRules();
  ReleaseDiphoneList();
  if (g_library) g_mbrola.Close();
  UnbindMbrola();
}

}  // namespace tts
