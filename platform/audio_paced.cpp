// Outputs without a sound device: the silent output and the capture output. A block counts
// as played at once, or, in real time, once its duration has passed after the block before.
#include <deque>
#include <vector>

#include "platform/audio_sink.h"
#include "platform/event_loop.h"

namespace platform {
namespace {

// Stands in for a sound device by queueing written blocks in order and letting one timer, set for
// the front block, report them as played. Write queues, FinishDue takes off what is due and Drop
// empties the queue at once; the latter two tell the recorder, if there is one, before the played
// callback. Open has to come before a real-time Write, which divides by the format's values.
struct TPendingBlock {
  int number;
  std::vector<std::uint8_t> samples;  // kept only when captured
  std::size_t length;
  Clock::time_point due;
};

class TPacedSink : public TAudioSink {
 public:
  TPacedSink(bool real_time, TCaptureRecorder* recorder, Played played)
      : real_time_(real_time),
        recorder_(recorder),
        played_(std::move(played)),
        timer_(Clock::time_point::max(), [this](TTimer&) { FinishDue(); }) {}

  int Open(const TAudioFormat& format) override {
    format_ = format;
    if (recorder_) recorder_->Open(format);
    return 0;
  }

  void Close() override {
    if (recorder_) recorder_->Close();
  }

  int Write(int block_number, const std::uint8_t* data, std::size_t length) override {
    Clock::time_point now = Clock::now();
    Clock::time_point due = now;
    if (real_time_) {
      // A block starts when the one before ends, or now if that has passed: with 50 ms still
      // queued, 4410 frames at 44100 Hz fall due in 150 ms.
      if (!pending_.empty() && pending_.back().due > now) due = pending_.back().due;
      auto frames = length / format_.BytesPerFrame();
      due += std::chrono::microseconds(frames * 1000000 / format_.Rate);
    }
    TPendingBlock block{block_number, {}, length, due};
    // The recorder gets the samples only when the block falls due, when the caller's buffer may
    // have changed, so they are copied.
    if (recorder_) block.samples.assign(data, data + length);
    pending_.push_back(std::move(block));
    timer_.SetDeadline(pending_.front().due);
    return 0;
  }

  void Drop() override {
    while (!pending_.empty()) {
      int number = pending_.front().number;
      // Removed before the callback runs, so a callback that writes or drops finds the queue
      // consistent.
      pending_.pop_front();
      if (recorder_) recorder_->Dropped(number);
      if (played_) played_(number);
    }
    timer_.Disable();
  }

  std::string Name() const override { return recorder_ ? "capture" : "silent"; }

 private:
  void FinishDue() {
    Clock::time_point now = Clock::now();
    while (!pending_.empty() && pending_.front().due <= now) {
      TPendingBlock block = std::move(pending_.front());
      pending_.pop_front();
      if (recorder_) recorder_->Played(block.number, block.samples.data(), block.length);
      if (played_) played_(block.number);
    }
    if (pending_.empty()) timer_.Disable();
    else timer_.SetDeadline(pending_.front().due);
  }

  bool real_time_;
  // Not owned; null for the silent output, and otherwise it has to outlive the sink.
  TCaptureRecorder* recorder_;
  Played played_;
  TAudioFormat format_;
  std::deque<TPendingBlock> pending_;
  TTimer timer_;
};

}  // namespace

std::unique_ptr<TAudioSink> MakePacedSink(bool real_time, TCaptureRecorder* recorder,
                                         TAudioSink::Played played) {
  return std::make_unique<TPacedSink>(real_time, recorder, std::move(played));
}

}  // namespace platform
