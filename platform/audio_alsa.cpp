// The ALSA output: non-blocking writes topped up from the event loop; a block counts as
// played once the device's playback position has passed its last frame. The library is loaded
// when a device is first looked for or opened, so runs with silent or captured sound never load it.
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cctype>
#include <deque>

#include "platform/audio.h"
#include "platform/audio_sink.h"
#include "platform/event_loop.h"
#include "platform/shared_library.h"
#include "platform/strings.h"

namespace platform {
namespace {

// Much shorter than the 200 ms device buffer below, so the buffer is topped up long before it runs
// dry.
constexpr auto kPollInterval = std::chrono::milliseconds(10);
constexpr unsigned kBufferMicroseconds = 200000;

// The ALSA functions used here, bound at run time; Loaded has to be checked before they are
// called.
struct TAlsaLibrary : TRunTimeLibrary {
  LIVRAUD_LIBRARY_FUNCTION(SetErrorHandler, snd_lib_error_set_handler);
  LIVRAUD_LIBRARY_FUNCTION(Open, snd_pcm_open);
  LIVRAUD_LIBRARY_FUNCTION(Close, snd_pcm_close);
  LIVRAUD_LIBRARY_FUNCTION(SetParams, snd_pcm_set_params);
  LIVRAUD_LIBRARY_FUNCTION(SwParamsMalloc, snd_pcm_sw_params_malloc);
  LIVRAUD_LIBRARY_FUNCTION(SwParamsFree, snd_pcm_sw_params_free);
  LIVRAUD_LIBRARY_FUNCTION(SwParamsCurrent, snd_pcm_sw_params_current);
  LIVRAUD_LIBRARY_FUNCTION(SwParamsSetStartThreshold, snd_pcm_sw_params_set_start_threshold);
  LIVRAUD_LIBRARY_FUNCTION(SwParams, snd_pcm_sw_params);
  LIVRAUD_LIBRARY_FUNCTION(Drop, snd_pcm_drop);
  LIVRAUD_LIBRARY_FUNCTION(Prepare, snd_pcm_prepare);
  LIVRAUD_LIBRARY_FUNCTION(State, snd_pcm_state);
  LIVRAUD_LIBRARY_FUNCTION(Delay, snd_pcm_delay);
  LIVRAUD_LIBRARY_FUNCTION(Writei, snd_pcm_writei);
  LIVRAUD_LIBRARY_FUNCTION(Recover, snd_pcm_recover);
  LIVRAUD_LIBRARY_FUNCTION(NameHint, snd_device_name_hint);
  LIVRAUD_LIBRARY_FUNCTION(NameGetHint, snd_device_name_get_hint);
  LIVRAUD_LIBRARY_FUNCTION(NameFreeHint, snd_device_name_free_hint);
  LIVRAUD_LIBRARY_FUNCTION(CardNext, snd_card_next);
  LIVRAUD_LIBRARY_FUNCTION(CardGetName, snd_card_get_name);
  LIVRAUD_LIBRARY_FUNCTION(CardGetLongname, snd_card_get_longname);
};

const TAlsaLibrary& Alsa() {
  return LoadOnFirstUse<TAlsaLibrary>(LIVRAUD_ALSA_LIBRARY);
}

struct TQueuedBlock {
  int number;
  // Not copied: the caller keeps it valid until the block is reported played.
  const std::uint8_t* data;
  std::size_t frames;
  std::size_t frames_written = 0;
  // Counted from the last reset of the sink's counters: blocks of 100 and 50 frames queued from
  // zero end at 100 and 150.
  std::uint64_t end_frame;  // device frame count at the end of this block
};

// Blocks enter at the back in Write, are fed to the device by Service, and leave at the front once
// heard. The written and queued frame counts start from the same zero and must be reset together,
// because a block's end is compared with a position derived from the written count.
class TAlsaSink : public TAudioSink {
 public:
  // Takes over the open pcm. The timer starts with a deadline that never comes; Service sets a
  // real one while blocks are waiting.
  TAlsaSink(snd_pcm_t* pcm, std::string name, const TAudioFormat& format, Played played)
      : pcm_(pcm),
        name_(std::move(name)),
        format_(format),
        played_(std::move(played)),
        timer_(Clock::time_point::max(), [this](TTimer&) { Service(); }) {}

  ~TAlsaSink() override { Close(); }

  // Nothing left to do: OpenAlsaSink has already opened the device and set the format.
  int Open(const TAudioFormat& format) override { return 0; }

  void Close() override {
    if (!pcm_) return;
    Drop();
    Alsa().Close(pcm_);
    pcm_ = nullptr;
  }

  int Write(int block_number, const std::uint8_t* data, std::size_t length) override {
    // An incomplete frame at the end is left out: 10 bytes of 16-bit stereo make 2 frames.
    std::size_t frames = length / format_.BytesPerFrame();
    queued_frames_ += frames;
    blocks_.push_back({block_number, data, frames, 0, queued_frames_});
    // Starts the sound without waiting for the timer, and may report finished blocks before Write
    // returns.
    Service();
    return 0;
  }

  void Drop() override {
    if (pcm_) {
      Alsa().Drop(pcm_);
      // A dropped PCM accepts no writes until it is prepared again.
      Alsa().Prepare(pcm_);
    }
    written_frames_ = queued_frames_ = 0;
    timer_.Disable();
    while (!blocks_.empty()) {
      // The number is copied and the block removed before the handler runs, so the handler finds
      // the queue already without it.
      int number = blocks_.front().number;
      blocks_.pop_front();
      if (played_) played_(number);
    }
  }

  std::string Name() const override { return "alsa:" + name_; }

 private:
  // Writes what the device takes, then reports the blocks played so far.
  void Service() {
    if (!WriteQueued()) {
      Fail();
      return;
    }
    // What was written less what the device still holds: 5000 written with a delay of 1200 gives
    // 3800, so a block ending at 4000 waits. When the device is not running, as after an underrun,
    // the delay stays 0 and everything written counts as played. The min keeps the unsigned
    // subtraction from wrapping.
    std::uint64_t played = written_frames_;
    snd_pcm_sframes_t delay = 0;
    if (Alsa().State(pcm_) == SND_PCM_STATE_RUNNING && Alsa().Delay(pcm_, &delay) == 0 &&
        delay > 0)
      played -= std::min<std::uint64_t>(played, delay);
    // Blocks are reported in queue order. An empty block passes the first test at once but still
    // waits for those before it.
    while (!blocks_.empty() && blocks_.front().frames_written == blocks_.front().frames &&
           blocks_.front().end_frame <= played) {
      int number = blocks_.front().number;
      blocks_.pop_front();
      if (played_) played_(number);
    }
    if (blocks_.empty()) {
      written_frames_ = queued_frames_ = 0;
      timer_.Disable();
    } else {
      timer_.SetDeadline(Clock::now() + kPollInterval);
    }
  }

  // Writes queued frames until the device is full; false when it cannot be recovered.
  bool WriteQueued() {
    for (TQueuedBlock& block : blocks_) {
      while (block.frames_written < block.frames) {
        const std::uint8_t* from = block.data + block.frames_written * format_.BytesPerFrame();
        snd_pcm_sframes_t n = Alsa().Writei(pcm_, from, block.frames - block.frames_written);
        // The device buffer is full. The block remembers how far it got, and the next Service goes
        // on from there.
        if (n == -EAGAIN) return true;
        if (n < 0) {
          // An underrun (the queue ran dry between sounds) or a suspend: prepare and go on.
          if (Alsa().Recover(pcm_, static_cast<int>(n), 1) < 0) return false;
          continue;
        }
        // The device may take fewer frames than offered; the loop then offers the rest.
        block.frames_written += n;
        written_frames_ += n;
      }
    }
    return true;
  }

  // The device stopped working: everything queued counts as played.
  void Fail() {
    // Emptied before any handler runs, so a block queued by a handler goes into the fresh queue
    // and does not disturb this loop.
    std::deque<TQueuedBlock> lost;
    lost.swap(blocks_);
    written_frames_ = queued_frames_ = 0;
    timer_.Disable();
    for (const TQueuedBlock& block : lost)
      if (played_) played_(block.number);
  }

  snd_pcm_t* pcm_;
  std::string name_;
  TAudioFormat format_;
  Played played_;
  std::deque<TQueuedBlock> blocks_;
  std::uint64_t written_frames_ = 0;
  std::uint64_t queued_frames_ = 0;
  TTimer timer_;
};

// ALSA would print its errors on stderr, over the console's screen.
void QuietAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

bool EqualNoCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal takes no end for b and would read past a
  // shorter one.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string FirstLine(std::string_view text) {
  // Without a line break, find gives npos and substr keeps the whole text.
  return std::string(Trim(text.substr(0, text.find('\n')), kWhiteSpace));
}

// Calls visit(name, description) for every playback PCM that ALSA lists.
template <typename Visit>
void ForEachPcmHint(Visit visit) {
  // Relies on the caller having checked that the library is loaded.
  const TAlsaLibrary& alsa = Alsa();
  void** hints = nullptr;
  if (alsa.NameHint(-1, "pcm", &hints) < 0) return;
  // The list ends with a null pointer.
  for (void** hint = hints; *hint; ++hint) {
    char* name = alsa.NameGetHint(*hint, "NAME");
    char* description = alsa.NameGetHint(*hint, "DESC");
    char* io = alsa.NameGetHint(*hint, "IOID");
    // ALSA gives no IOID for a device that works in both directions, so a null counts as playback.
    bool playback = !io || std::string(io) == "Output";
    if (name && playback) visit(std::string(name), description ? std::string(description) : "");
    // The hint strings are the caller's to free, and free accepts null for an absent one.
    free(name);
    free(description);
    free(io);
  }
  alsa.NameFreeHint(hints);
}

}  // namespace

std::unique_ptr<TAudioSink> OpenAlsaSink(const std::string& pcm_name, const TAudioFormat& format,
                                        TAudioSink::Played played) {
  const TAlsaLibrary& alsa = Alsa();
  if (!alsa.Loaded) return nullptr;
  // Installed before the open, so that a failing device stays quiet as well.
  alsa.SetErrorHandler(QuietAlsaErrors);
  snd_pcm_t* pcm = nullptr;
  // Non-blocking mode makes a full device answer -EAGAIN, which WriteQueued relies on to return
  // instead of stalling the event loop.
  if (alsa.Open(&pcm, pcm_name.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
    return nullptr;
  snd_pcm_format_t sample_format = format.Bits == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
  // The 1 after the rate allows ALSA to resample for a device without that rate.
  if (alsa.SetParams(pcm, sample_format, SND_PCM_ACCESS_RW_INTERLEAVED, format.Channels,
                     format.Rate, 1, kBufferMicroseconds) < 0) {
    alsa.Close(pcm);
    return nullptr;
  }
  // Start playing with the first frame written: a short click must not wait for a full buffer.
  snd_pcm_sw_params_t* sw = nullptr;
  // A failure in these steps is not fatal: the device then keeps its own start threshold.
  if (alsa.SwParamsMalloc(&sw) == 0) {
    if (alsa.SwParamsCurrent(pcm, sw) == 0) {
      alsa.SwParamsSetStartThreshold(pcm, sw, 1);
      alsa.SwParams(pcm, sw);
    }
    alsa.SwParamsFree(sw);
  }
  // From here the sink owns the pcm and closes it.
  return std::make_unique<TAlsaSink>(pcm, pcm_name, format, std::move(played));
}

std::string FindAlsaOutput(const std::string& wanted) {
  const TAlsaLibrary& alsa = Alsa();
  if (!alsa.Loaded) return "";
  const std::string target(Trim(wanted, kWhiteSpace));
  std::string found;
  ForEachPcmHint([&](const std::string& name, const std::string& description) {
    // The empty test keeps the first match, since the visit cannot end the listing early.
    if (found.empty() && (EqualNoCase(name, target) || EqualNoCase(FirstLine(description), target)))
      found = name;
  });
  if (!found.empty()) return found;
  // Enumeration starts from -1, and ALSA sets the card back to -1 after the last one.
  for (int card = -1; alsa.CardNext(&card) == 0 && card >= 0;) {
    char* card_name = nullptr;
    char* long_name = nullptr;
    alsa.CardGetName(card, &card_name);
    alsa.CardGetLongname(card, &long_name);
    bool match = (card_name && EqualNoCase(Trim(card_name, kWhiteSpace), target)) ||
                 (long_name && EqualNoCase(Trim(long_name, kWhiteSpace), target));
    free(card_name);
    free(long_name);
    // For card 1 this gives "plughw:1", which reaches the hardware through ALSA's format and rate
    // conversion.
    if (match) return "plughw:" + std::to_string(card);
  }
  return "";
}

}  // namespace platform
