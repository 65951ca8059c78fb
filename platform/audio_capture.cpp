// The capture output's recorder: played blocks into WAVE files, and a log of what happened.
#include "platform/audio_sink.h"
#include "platform/paths.h"

namespace platform {
namespace {

// Keeps a record of a playback run: events go line by line into a log beside the given path, and
// played samples into WAVE files. Open picks the file: it starts another one when the format
// changes, and Played appends to whichever is current, so Open has to come first. Drops, notes and
// closing reach only the log.
std::string SegmentPath(const std::string& path, int segment) {
  if (segment == 1) return path;
  // Only the file name is searched, so a dot in a folder name is not taken for an extension:
  // segment 2 of a.b/take becomes a.b/take.2.
  const std::string_view name = FileNamePart(path);
  const std::size_t dot = name.rfind('.');
  const std::string suffix = "." + std::to_string(segment);
  if (dot == std::string_view::npos) return path + suffix;
  return FolderOf(path) + std::string(name.substr(0, dot)) + suffix + std::string(name.substr(dot));
}

}  // namespace

TCaptureRecorder::TCaptureRecorder(std::string path) : path_(std::move(path)) {
  log_ = std::fopen((path_ + ".log").c_str(), "w");
}

TCaptureRecorder::~TCaptureRecorder() {
  if (log_) std::fclose(log_);
}

void TCaptureRecorder::Log(const std::string& line) {
  if (!log_) return;
  std::fputs(line.c_str(), log_);
  std::fputc('\n', log_);
  std::fflush(log_);
}

void TCaptureRecorder::Open(const TAudioFormat& format) {
  Log("open " + std::to_string(format.Rate) + " " + std::to_string(format.Bits) + " " +
      std::to_string(format.Channels));
  bool same = segments_ > 0 && format.Rate == segment_format_.Rate &&
              format.Bits == segment_format_.Bits && format.Channels == segment_format_.Channels;
  if (same) return;
  if (wave_.IsOpen()) wave_.Finish();
  segment_format_ = format;
  ++segments_;
  wave_.Open(SegmentPath(path_, segments_), format.Rate, format.Bits, format.Channels,
             TWavePlacement::kAlwaysWhole);
}

void TCaptureRecorder::Played(int block_number, const std::uint8_t* data, std::size_t length) {
  Log("block " + std::to_string(block_number) + " " + std::to_string(length));
  wave_.Append(data, length);
}

void TCaptureRecorder::Dropped(int block_number) { Log("drop " + std::to_string(block_number)); }

void TCaptureRecorder::Note(const std::string& text) { Log("note " + text); }

// The WAVE file stays open, so a later Open with the same format goes on in it.
void TCaptureRecorder::Close() { Log("close"); }

}  // namespace platform
