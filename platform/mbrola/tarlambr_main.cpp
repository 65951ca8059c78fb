// tarlambr: synthesizes MBROLA phoneme lines with a diphone voice into a WAVE file, taking the
// same arguments as the MBROLA command line, so that phoneme files from other tools can be heard.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/mbrola/mbrola.h"
#include "platform/paths.h"

namespace {

// Runs the library as a command-line filter. After the voice is opened, main hands each input line
// to write_MBR and drains the finished audio at once, so sound can flow through a pipe before the
// input ends. flush_MBR and a last drain bring out the rest, and the header, first written with a
// provisional size, is then replaced where the output can seek. A refused line is reported and
// passed over.
constexpr const char* kUsage = R"(usage: tarlambr [-e] VOICE [INPUT.pho [OUTPUT.wav]]
Synthesizes MBROLA phoneme lines ("name duration [position pitch]*", ';' comments, '#' ends an
utterance) into a 16-bit mono WAVE file.
  VOICE    a voice file; a bare name such as br4 is looked for in the suite data folder's tarlatts/
  INPUT    the phoneme lines; '-' or absent: standard input
  OUTPUT   the WAVE file; '-' or absent: standard output
  -e       go on over diphones the voice lacks (bridged through silence) instead of reporting them
Every malformed line and missing diphone is reported on standard error with its line number;
the exit status is then 1 (2 when the voice, the input or the output cannot be opened).
)";

std::string VoicePath(const std::string& voice) {
  // A name with a slash is kept even if nothing exists there, so the error message shows the path
  // the user typed.
  if (std::filesystem::exists(voice) || voice.find('/') != std::string::npos) return voice;
  return platform::SuiteDataFolder() + "/tarlatts/" + voice;
}

void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  // Shifting makes the byte order independent of the machine: 0x1234 in 2 bytes becomes 34 12.
  for (int i = 0; i < bytes; ++i) out.push_back(std::uint8_t(value >> (8 * i)));
}

// The 44-byte header of 16-bit mono PCM.
std::vector<std::uint8_t> WaveHeader(std::uint32_t rate, std::uint32_t data_bytes) {
  std::vector<std::uint8_t> h;
  auto text = [&](const char* s) { h.insert(h.end(), s, s + 4); };
  text("RIFF");
  // The size counts what follows this field: the other 36 of the 44 header bytes and the data.
  PutLittleEndian(h, data_bytes + 36, 4);
  text("WAVE");
  text("fmt ");
  PutLittleEndian(h, 16, 4);
  // Format 1 is PCM, followed by one channel; at 2 bytes a sample the byte rate below is twice the
  // sample rate.
  PutLittleEndian(h, 1, 2);
  PutLittleEndian(h, 1, 2);
  PutLittleEndian(h, rate, 4);
  PutLittleEndian(h, rate * 2, 4);
  PutLittleEndian(h, 2, 2);
  PutLittleEndian(h, 16, 2);
  text("data");
  PutLittleEndian(h, data_bytes, 4);
  return h;
}

// Moves every readable sample to the output; false on a write error.
bool Drain(std::FILE* out, std::uint64_t& bytes) {
  short buffer[4096];
  // An error from read_MBR ends the loop just as 0 does; only a short write makes the result
  // false.
  for (int n; (n = read_MBR(buffer, 4096)) > 0;) {
    std::vector<std::uint8_t> data;
    for (int i = 0; i < n; ++i) PutLittleEndian(data, std::uint16_t(buffer[i]), 2);
    if (std::fwrite(data.data(), 1, data.size(), out) != data.size()) return false;
    bytes += data.size();
  }
  return true;
}

void Report(const std::string& input, long line) {
  char message[256];
  lastErrorStr_MBR(message, sizeof message);
  std::fprintf(stderr, "tarlambr: %s:%ld: %s\n", input.c_str(), line, message);
}

}  // namespace

int main(int argc, char** argv) {
  bool go_on = false;
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    // A lone "-" passes as a name and stands for a standard stream; other unknown options print
    // the usage.
    if (arg == "-e")
      go_on = true;
    else if (arg.size() > 1 && arg[0] == '-')
      return std::fputs(kUsage, stderr), 2;
    else
      names.push_back(arg);
  }
  if (names.empty() || names.size() > 3) return std::fputs(kUsage, stderr), 2;
  std::string input = names.size() > 1 ? names[1] : "-", output = names.size() > 2 ? names[2] : "-";

  std::string voice = VoicePath(names[0]);
  if (init_MBR(voice.data()) < 0) {
    std::fprintf(stderr, "tarlambr: cannot open the voice %s\n", voice.c_str());
    return 2;
  }
  setNoError_MBR(go_on ? 1 : 0);
  std::FILE* in = input == "-" ? stdin : std::fopen(input.c_str(), "rb");
  std::FILE* out = output == "-" ? stdout : std::fopen(output.c_str(), "wb");
  if (!in || !out) {
    std::fprintf(stderr, "tarlambr: cannot open %s\n", !in ? input.c_str() : output.c_str());
    return 2;
  }
  // Until the length is known the header claims the largest size, which readers of a pipe accept.
  const int rate = getFreq_MBR();
  // WaveHeader adds 36 again, so the outer size becomes exactly 0xFFFFFFFF and does not wrap.
  std::vector<std::uint8_t> header = WaveHeader(std::uint32_t(rate), 0xFFFFFFFFu - 36);
  bool written = std::fwrite(header.data(), 1, header.size(), out) == header.size();
  std::uint64_t bytes = 0;
  int status = 0;
  std::string line;
  long number = 0;
  for (int c = 0; written && c != EOF;) {
    line.clear();
    while ((c = std::fgetc(in)) != EOF && c != '\n') line += char(c);
    // Input ending in a line feed has no further line to count. A last line without one is still
    // processed.
    if (c == EOF && line.empty()) break;
    ++number;
    // write_MBR acts on a line only once it sees the line feed; with it, an error belongs to the
    // line just counted.
    line += '\n';
    if (write_MBR(line.data()) < 0) {
      Report(input, number);
      status = 1;
    }
    written = Drain(out, bytes);
  }
  if (flush_MBR() < 0) {
    Report(input, number);
    status = 1;
  }
  written = written && Drain(out, bytes);
  // Seeking fails on a pipe, and the provisional header then stands without this counting as a
  // write error.
  if (written && std::fseek(out, 0, SEEK_SET) == 0) {
    header = WaveHeader(std::uint32_t(rate), std::uint32_t(bytes));
    written = std::fwrite(header.data(), 1, header.size(), out) == header.size();
  }
  if (in != stdin) std::fclose(in);
  // fclose comes first in the expression so that it runs even after a failed write; it can also
  // report an error from data still buffered.
  written = std::fclose(out) == 0 && written;
  close_MBR();
  if (!written) {
    std::fprintf(stderr, "tarlambr: cannot write %s\n", output.c_str());
    return 2;
  }
  return status;
}
