#include <cstring>

#include "platform/audio_sink.h"

namespace platform {
namespace {

void PutLe(std::uint8_t* at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::string SegmentPath(const std::string& path, int segment) {
  if (segment == 1) return path;
  std::size_t slash = path.rfind('/');
  std::size_t dot = path.rfind('.');
  std::string suffix = "." + std::to_string(segment);
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return path + suffix;
  return path.substr(0, dot) + suffix + path.substr(dot);
}

// The 44-byte header of a PCM WAVE file holding data_length bytes.
void WriteHeader(std::FILE* file, const AudioFormat& format, std::uint32_t data_length) {
  std::uint8_t header[44];
  std::memcpy(header, "RIFF", 4);
  PutLe(header + 4, data_length + 36, 4);
  std::memcpy(header + 8, "WAVEfmt ", 8);
  PutLe(header + 16, 16, 4);
  PutLe(header + 20, 1, 2);
  PutLe(header + 22, format.channels, 2);
  PutLe(header + 24, format.rate, 4);
  PutLe(header + 28, format.rate * format.BytesPerFrame(), 4);
  PutLe(header + 32, format.BytesPerFrame(), 2);
  PutLe(header + 34, format.bits, 2);
  std::memcpy(header + 36, "data", 4);
  PutLe(header + 40, data_length, 4);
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
  bool same = segments_ > 0 && format.rate == segment_format_.rate &&
              format.bits == segment_format_.bits && format.channels == segment_format_.channels;
  if (same) return;
  FinishSegment();
  segment_format_ = format;
  data_length_ = 0;
  ++segments_;
  wave_ = std::fopen(SegmentPath(path_, segments_).c_str(), "wb+");
  if (wave_) WriteHeader(wave_, segment_format_, 0);
}

void CaptureRecorder::Played(int block_number, const std::uint8_t* data, std::size_t length) {
  Log("block " + std::to_string(block_number) + " " + std::to_string(length));
  if (!wave_) return;
  std::fwrite(data, 1, length, wave_);
  data_length_ += static_cast<std::uint32_t>(length);
  WriteHeader(wave_, segment_format_, data_length_);
  std::fflush(wave_);
}

void CaptureRecorder::Dropped(int block_number) { Log("drop " + std::to_string(block_number)); }

void CaptureRecorder::Note(const std::string& text) { Log("note " + text); }

void CaptureRecorder::Close() { Log("close"); }

}  // namespace platform
