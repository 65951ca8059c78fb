// AAC parts through libavcodec, and their packets read back.
#include "platform/aac_part_file.h"

#include <algorithm>

#include "platform/aac_speech_encoder.h"
#include "platform/little_endian.h"

namespace platform {

// The FFmpeg objects of one part, kept behind a pointer so that the header needs no FFmpeg types.
struct TAacPartWriter::TEncoder {
  TCodec Codec;
  TFrame Frame;
  TPacket Packet;
};

TAacPartWriter::TAacPartWriter() = default;
TAacPartWriter::~TAacPartWriter() { Release(); }

// Abandons the part: the encoder goes without a flush and the file is closed as it stands.
void TAacPartWriter::Release() {
  encoder_.reset();
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

bool TAacPartWriter::Open(const std::string& path, int rate) {
  Release();
  filled_ = 0;
  packets_ = frames_ = 0;
  failed_ = false;
  if (!Av().Loaded()) return false;
  encoder_ = std::make_unique<TEncoder>();
  AVFrame* frame = encoder_->Frame.Frame;
  bool ready = OpenSpeechAac(encoder_->Codec, rate) && frame && encoder_->Packet.Packet;
  if (ready) {
    // The frame's buffer is sized from these fields, so they and the channel layout must be set
    // before it is allocated.
    frame->nb_samples = static_cast<int>(kAacFrame);
    frame->format = AV_SAMPLE_FMT_FLTP;
    frame->sample_rate = rate;
    ready = Av().Util.av_channel_layout_copy(&frame->ch_layout, &encoder_->Codec.Context->ch_layout) >= 0 &&
            Av().Util.av_frame_get_buffer(frame, 0) >= 0;
  }
  // Opened last, so an encoder that cannot start neither creates a file nor empties an existing
  // one.
  if (ready) file_ = std::fopen(path.c_str(), "wb");
  if (!file_) Release();
  return file_ != nullptr;
}

bool TAacPartWriter::Write(const std::int16_t* samples, std::size_t count) {
  if (!file_ || failed_) return false;
  AVFrame* frame = encoder_->Frame.Frame;
  // The unfinished frame carries over between calls: with 1000 samples waiting, a write of 100
  // uses 24 to complete and encode it, and leaves 76 in the next.
  for (std::size_t i = 0; i < count && !failed_;) {
    // The encoder may still hold a reference to the buffer of the frame sent before, so it must
    // not be overwritten unasked.
    if (filled_ == 0 && Av().Util.av_frame_make_writable(frame) < 0) return failed_ = true, false;
    float* into = reinterpret_cast<float*>(frame->data[0]);
    for (; i < count && filled_ < kAacFrame; ++i) into[filled_++] = samples[i] / 32768.0f;
    if (filled_ == kAacFrame) failed_ = !Encode(false);
  }
  return !failed_;
}

bool TAacPartWriter::Close() {
  if (!file_) return false;
  if (!failed_ && filled_ > 0) {
    float* into = reinterpret_cast<float*>(encoder_->Frame.Frame->data[0]);
    // With 300 samples left over, 724 zeros complete the frame.
    std::fill(into + filled_, into + kAacFrame, 0.0f);
    failed_ = !Encode(false);
  }
  if (!failed_) failed_ = !Encode(true);
  // Buffered bytes may reach the disk only now, so a failure here fails the part too.
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  encoder_.reset();
  return !failed_;
}

// Sends the full frame, or with `last` the end of the samples, and writes what comes out.
bool TAacPartWriter::Encode(bool last) {
  AVFrame* frame = last ? nullptr : encoder_->Frame.Frame;
  // Counted in samples (0, 1024, 2048...), to match the encoder's time base of 1/rate.
  if (frame) frame->pts = static_cast<std::int64_t>(frames_++ * kAacFrame);
  filled_ = 0;
  return Av().Codec.avcodec_send_frame(encoder_->Codec.Context, frame) >= 0 && Drain();
}

bool TAacPartWriter::Drain() {
  AVPacket* packet = encoder_->Packet.Packet;
  int status;
  // A frame sent can yield no packet or several, so the encoder is emptied each time.
  while ((status = Av().Codec.avcodec_receive_packet(encoder_->Codec.Context, packet)) == 0) {
    std::uint8_t length[2];
    WriteLe16(length, static_cast<std::uint32_t>(packet->size));
    // The length field has two bytes, so a packet over 65535 bytes fails before any of it is
    // written.
    bool put = packet->size <= 0xFFFF && std::fwrite(length, 1, 2, file_) == 2 &&
               std::fwrite(packet->data, 1, static_cast<std::size_t>(packet->size), file_) ==
                   static_cast<std::size_t>(packet->size);
    Av().Codec.av_packet_unref(packet);
    if (!put) return false;
    ++packets_;
  }
  // Wanting more input and having been fully flushed are the two normal ends; other codes are
  // errors.
  return status == AVERROR(EAGAIN) || status == AVERROR_EOF;
}

TAacPartReader::~TAacPartReader() {
  if (file_) std::fclose(file_);
}

bool TAacPartReader::Open(const std::string& path) {
  if (file_) std::fclose(file_);
  failed_ = false;
  file_ = std::fopen(path.c_str(), "rb");
  return file_ != nullptr;
}

bool TAacPartReader::Next(std::vector<std::uint8_t>& packet) {
  std::uint8_t length[2];
  std::size_t got = file_ ? std::fread(length, 1, 2, file_) : 0;
  // Nothing left at a packet boundary is the normal end and leaves Failed as it was.
  if (got == 0) return false;
  packet.resize(ReadLe16(length));
  failed_ = got != 2 || packet.empty() || std::fread(packet.data(), 1, packet.size(), file_) != packet.size();
  return !failed_;
}

}  // namespace platform
