// Audio files decoded through libavformat and libavcodec.
#include "platform/audio_decoder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/ffmpeg_libraries.h"

namespace platform {
namespace {

// The frame's first channel as floats from -1 to 1.
void AppendSamples(const AVFrame& frame, std::vector<float>& out) {
  const int count = frame.nb_samples;
  switch (frame.format) {
    case AV_SAMPLE_FMT_FLTP:
    case AV_SAMPLE_FMT_FLT: {
      const float* samples = reinterpret_cast<const float*>(frame.extended_data[0]);
      // Interleaved samples of the first channel lie a channel count apart, so stereo reads 0, 2,
      // 4; planar data holds that channel alone in its first plane.
      const int step = frame.format == AV_SAMPLE_FMT_FLT ? frame.ch_layout.nb_channels : 1;
      for (int i = 0; i < count; ++i) out.push_back(samples[i * step]);
      break;
    }
    case AV_SAMPLE_FMT_S16P:
    case AV_SAMPLE_FMT_S16: {
      const std::int16_t* samples = reinterpret_cast<const std::int16_t*>(frame.extended_data[0]);
      const int step = frame.format == AV_SAMPLE_FMT_S16 ? frame.ch_layout.nb_channels : 1;
      for (int i = 0; i < count; ++i) out.push_back(samples[i * step] / 32768.0f);
      break;
    }
    default:
      break;
  }
}

// Decodes the opened input's best audio stream; `rate` is its rate (any rate when 0) and receives
// the rate found.
bool Decode(TFormatInput& input, int& rate, const TTakeSamples& take) {
  if (Av().Format.avformat_find_stream_info(input.Context, nullptr) < 0) return false;
  const AVCodec* decoder = nullptr;
  int stream = Av().Format.av_find_best_stream(input.Context, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  if (stream < 0) return false;
  TCodec codec;
  codec.Context = Av().Codec.avcodec_alloc_context3(decoder);
  // Nothing here resamples, so a rate asked for has to match exactly. Refusing rates of zero or
  // less also lets DecodedSeconds divide by the result.
  if (!codec.Context ||
      Av().Codec.avcodec_parameters_to_context(codec.Context, input.Context->streams[stream]->codecpar) < 0 ||
      Av().Codec.avcodec_open2(codec.Context, decoder, nullptr) < 0 || codec.Context->sample_rate <= 0 ||
      (rate != 0 && codec.Context->sample_rate != rate))
    return false;
  rate = codec.Context->sample_rate;
  TPacket packet;
  TFrame frame;
  std::vector<float> samples;
  // A packet can yield no frame, one or several, so the decoder is emptied after each. EAGAIN
  // means it wants more input and AVERROR_EOF that it is flushed; another status, or a refusal by
  // take, ends the decoding as failed.
  auto drain = [&] {
    int status;
    while ((status = Av().Codec.avcodec_receive_frame(codec.Context, frame.Frame)) == 0) {
      samples.clear();
      AppendSamples(*frame.Frame, samples);
      Av().Util.av_frame_unref(frame.Frame);
      if (!take(samples)) return false;
    }
    return status == AVERROR(EAGAIN) || status == AVERROR_EOF;
  };
  int read;
  while ((read = Av().Format.av_read_frame(input.Context, packet.Packet)) == 0) {
    bool ours = packet.Packet->stream_index == stream;
    int sent = ours ? Av().Codec.avcodec_send_packet(codec.Context, packet.Packet) : 0;
    // The decoder keeps its own reference to what it accepted, so the packet is released before
    // the checks that may return.
    Av().Codec.av_packet_unref(packet.Packet);
    // A damaged packet is skipped and decoding goes on; other errors end it.
    if (sent < 0 && sent != AVERROR_INVALIDDATA) return false;
    if (!drain()) return false;
  }
  if (read != AVERROR_EOF) return false;
  // A null packet starts flushing: frames the decoder still held back come out in the last drain,
  // without which the end would be lost.
  Av().Codec.avcodec_send_packet(codec.Context, nullptr);
  return drain();
}

// Bytes in memory read by the demuxer as if they were a file.
class TMemoryInput {
 public:
  explicit TMemoryInput(std::string_view bytes) : bytes_(bytes) {}
  ~TMemoryInput() {
    // FFmpeg may have replaced the buffer since Open, so the context's current pointer is freed;
    // avio_context_free leaves the buffer alone.
    if (io_) Av().Util.av_freep(&io_->buffer);
    Av().Format.avio_context_free(&io_);
  }

  // False when FFmpeg cannot open the bytes as a media file.
  bool Open(TFormatInput& input) {
    constexpr int kBufferSize = 1 << 16;
    auto* buffer = static_cast<unsigned char*>(Av().Util.av_malloc(kBufferSize));
    if (!buffer) return false;
    io_ = Av().Format.avio_alloc_context(buffer, kBufferSize, 0, this, Read, nullptr, Seek);
    input.Context = io_ ? Av().Format.avformat_alloc_context() : nullptr;
    if (!input.Context) {
      // Without an I/O context nothing else owns the buffer; with one, the destructor frees it.
      if (!io_) Av().Util.av_freep(&buffer);
      return false;
    }
    input.Context->pb = io_;
    input.Context->flags |= AVFMT_FLAG_CUSTOM_IO;
    return Av().Format.avformat_open_input(&input.Context, nullptr, nullptr, nullptr) == 0;
  }

 private:
  static int Read(void* opaque, std::uint8_t* buffer, int size) {
    auto& self = *static_cast<TMemoryInput*>(opaque);
    // Reads stop at the end of the bytes: with 100000 of them, requests of 65536 get 65536, then
    // 34464, then AVERROR_EOF.
    std::size_t count = std::min(static_cast<std::size_t>(size), self.bytes_.size() - self.at_);
    if (count == 0) return AVERROR_EOF;
    std::memcpy(buffer, self.bytes_.data() + self.at_, count);
    self.at_ += count;
    return static_cast<int>(count);
  }

  static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
    auto& self = *static_cast<TMemoryInput*>(opaque);
    const auto size = static_cast<std::int64_t>(self.bytes_.size());
    // FFmpeg asks for the length this way, and the position must not move.
    if (whence & AVSEEK_SIZE) return size;
    whence &= ~AVSEEK_FORCE;
    std::int64_t to = whence == SEEK_SET ? offset
                      : whence == SEEK_CUR ? static_cast<std::int64_t>(self.at_) + offset
                      : whence == SEEK_END ? size + offset
                                           : -1;
    if (to < 0 || to > size) return -1;
    self.at_ = static_cast<std::size_t>(to);
    return to;
  }

  std::string_view bytes_;
  std::size_t at_ = 0;
  AVIOContext* io_ = nullptr;
};

}  // namespace

bool AudioDecoderLoaded() { return Av().Loaded(); }

bool DecodeAudioFile(const std::string& path, int rate, const TTakeSamples& take) {
  // Decode takes 0 as any rate, so it is refused here rather than let through.
  if (!Av().Loaded() || rate <= 0) return false;
  Av().Util.av_log_set_level(AV_LOG_QUIET);
  TFormatInput input;
  if (Av().Format.avformat_open_input(&input.Context, path.c_str(), nullptr, nullptr) < 0) return false;
  return Decode(input, rate, take);
}

std::optional<double> DecodedSeconds(std::string_view bytes) {
  if (!Av().Loaded()) return std::nullopt;
  Av().Util.av_log_set_level(AV_LOG_QUIET);
  TMemoryInput memory(bytes);
  // Declared after memory so that it is destroyed first, while the I/O context it points to still
  // exists.
  TFormatInput input;
  std::uint64_t count = 0;
  int rate = 0;
  auto counted = [&](std::vector<float>& samples) {
    // One sample is counted per frame whatever the channels, so 66150 at 44100 Hz give 1.5
    // seconds.
    count += samples.size();
    return true;
  };
  if (!memory.Open(input) || !Decode(input, rate, counted)) return std::nullopt;
  return static_cast<double>(count) / rate;
}

}  // namespace platform
