// The capture output's recorder: played blocks into WAVE files, and a log of what happened.
#include "platform/audio_sink.h"
#include "platform/wave_header.h"

namespace platform {
namespace {

// Segment 2 of out.wav is out.2.wav; segment 1 keeps the path itself.
std::string SegmentPath(const std::string& path, int segment) {
  if (segment == 1) return path;
  std::size_t slash = path.rfind('/');
  std::size_t dot = path.rfind('.');
  std::string suffix = "." + std::to_string(segment);
  // A dot before the last slash belongs to a folder, so runs.d/out becomes runs.d/out.2.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return path + suffix;
  return path.substr(0, dot) + suffix + path.substr(dot);
}

// Rewrites the header at the start of the file for data_length bytes of samples.
void WriteHeader(std::FILE* file, const AudioFormat& format, std::uint32_t data_length) {
  std::uint8_t header[WaveHeaderSize];
  BuildWaveHeader(header, data_length, format.rate, format.channels, format.bits, format.BytesPerFrame());
  std::fseek(file, 0, SEEK_SET);
  std::fwrite(header, 1, sizeof header, file);
  std::fseek(file, 0, SEEK_END);
}

}  // namespace

CaptureRecorder::CaptureRecorder(std::string path) : path_(std::move(path)) {
  log_ = std::fopen((path_ + ".log").c_str(), "w");
}

CaptureRecorder::~CaptureRecorder() {
  FinishSegment();
  if (log_) std::fclose(log_);
}

void CaptureRecorder::Log(const std::string& line) {
  if (!log_) return;
  std::fputs(line.c_str(), log_);
  std::fputc('\n', log_);
  // Flushed line by line, so the log keeps its events even if the program ends abruptly.
  std::fflush(log_);
}

void CaptureRecorder::FinishSegment() {
  if (!wave_) return;
  WriteHeader(wave_, segment_format_, data_length_);
  std::fclose(wave_);
  wave_ = nullptr;
}

void CaptureRecorder::Open(const AudioFormat& format) {
  Log("open " + std::to_string(format.rate) + " " + std::to_string(format.bits) + " " +
      std::to_string(format.channels));
  // Reopening with an unchanged format goes on in the same file. The segments_ check makes the
  // first Open start one while segment_format_ is still unset.
  bool same = segments_ > 0 && format.rate == segment_format_.rate &&
              format.bits == segment_format_.bits && format.channels == segment_format_.channels;
  if (same) return;
  // Must come before the two assignments below, as it writes the old segment's header from those
  // fields.
  FinishSegment();
  segment_format_ = format;
  data_length_ = 0;
  ++segments_;
  wave_ = std::fopen(SegmentPath(path_, segments_).c_str(), "wb+");
  // The header takes its place now; samples follow it, and Played fills in the length.
  if (wave_) WriteHeader(wave_, segment_format_, 0);
}

void CaptureRecorder::Played(int block_number, const std::uint8_t* data, std::size_t length) {
  Log("block " + std::to_string(block_number) + " " + std::to_string(length));
  if (!wave_) return;
  std::fwrite(data, 1, length, wave_);
  data_length_ += static_cast<std::uint32_t>(length);
  // Updating the header after each block keeps the file's stated length right while recording goes
  // on.
  WriteHeader(wave_, segment_format_, data_length_);
  std::fflush(wave_);
}

void CaptureRecorder::Dropped(int block_number) { Log("drop " + std::to_string(block_number)); }

void CaptureRecorder::Note(const std::string& text) { Log("note " + text); }

// The WAVE file stays open, since the next Open may continue it.
void CaptureRecorder::Close() { Log("close"); }

}  // namespace platform
