#pragma once
// What FFmpeg decodes from an audio file: its mono 16-bit samples, through a raw file beside it.
#include <sys/wait.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/process.h"

namespace test_support {

// Empty when FFmpeg cannot decode the file.
inline std::vector<std::int16_t> DecodedSamples(const std::string& audio) {
  const std::string raw = audio + ".raw";
  platform::TProcessStart start = platform::StartProcess(
      "ffmpeg", {"-v", "error", "-y", "-i", audio, "-f", "s16le", "-ac", "1", raw}, "");
  int status = 0;
  if (start.Pid <= 0 || ::waitpid(start.Pid, &status, 0) != start.Pid || platform::ExitStatusOf(status) != 0)
    return {};
  std::ifstream in(raw, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(raw.c_str());
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

}  // namespace test_support
