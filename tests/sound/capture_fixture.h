#pragma once
// Test fixture: a private settings folder whose "SAIDADEAUDIO" sends the sound to the capture
// output, a headless console, and readers for what was played (the capture log and file).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/back_end.h"
#include "console/console.h"
#include "console/keyboard.h"
#include "platform/wave_header.h"
#include "sound/wave.h"

namespace sound_test {

namespace fs = std::filesystem;

// A RIFF/WAVE file with an optional chunk before the data chunk.
inline std::vector<std::uint8_t> WaveBytes(const std::vector<std::uint8_t>& data, int rate = 11025,
                                           int bits = 8, int channels = 1,
                                           const std::string& extra_chunk = "") {
  std::vector<std::uint8_t> out(44);
  platform::BuildWaveHeader(out.data(), static_cast<std::uint32_t>(data.size()), rate, channels, bits);
  if (!extra_chunk.empty()) {
    std::vector<std::uint8_t> chunk = {'L', 'I', 'S', 'T',
                                       static_cast<std::uint8_t>(extra_chunk.size()), 0, 0, 0};
    chunk.insert(chunk.end(), extra_chunk.begin(), extra_chunk.end());
    out.insert(out.begin() + 36, chunk.begin(), chunk.end());
  }
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

inline void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CaptureTest : public ::testing::Test {
 protected:
  // real_time: blocks take their duration to play, as on a sound card.
  void StartCapture(bool real_time = false, const std::string& extra_settings = "") {
    // Short: the output setting is read with at most 79 characters.
    static int serial = 0;
    if (!dir_.empty()) fs::remove_all(dir_);
    dir_ = fs::temp_directory_path() /
           ("spt" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "config");
    capture_ = (dir_ / "out.wav").string();
    std::ofstream(dir_ / "config" / "Audira.ini")
        << "[TRADUTOR]\nSAIDADEAUDIO=" << (real_time ? "arquivo-real:" : "arquivo:") << capture_
        << "\n" << extra_settings;
    ::setenv("AUDIRA_CONFIG", (dir_ / "config").c_str(), 1);
    ::setenv("AUDIRA_SYSTEM", (dir_ / "system").c_str(), 1);
    console::SelectConsoleBackEnd(console::TConsoleBackEnd::kHeadless);
    sound::WaveModuleStart();
  }

  void TearDown() override {
    sound::StopWave();
    sound::WaveModuleEnd();
    console::ResetKeyboard();
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  std::vector<std::string> LogLines() const {
    std::ifstream in(capture_ + ".log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // The log lines that begin with prefix, without it.
  std::vector<std::string> Logged(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& line : LogLines())
      if (line.rfind(prefix, 0) == 0) found.push_back(line.substr(prefix.size()));
    return found;
  }

  // Lengths of the played blocks, in order.
  std::vector<int> BlockLengths() const {
    std::vector<int> lengths;
    for (const std::string& rest : Logged("block ")) lengths.push_back(std::stoi(rest.substr(rest.find(' ') + 1)));
    return lengths;
  }

  // Samples of the (first) capture file.
  std::vector<std::uint8_t> Captured() const {
    std::vector<std::uint8_t> bytes = ReadFile(capture_);
    if (bytes.size() < 44) return {};
    return {bytes.begin() + 44, bytes.end()};
  }

  fs::path dir_;
  std::string capture_;
};

}  // namespace sound_test
