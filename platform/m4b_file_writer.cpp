// M4B files through libavformat and libavcodec.
#include "platform/m4b_file_writer.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "platform/audio_decoder.h"
#include "platform/ffmpeg_libraries.h"

namespace platform {
namespace {

struct TImageSize {
  int Width = 0, Height = 0;
};

int BigEndian(const std::string& bytes, std::size_t at, int length) {
  int value = 0;
  for (int i = 0; i < length; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The width and height a PNG header or a JPEG frame header gives; zero when none is found.
TImageSize ImageSize(const std::string& image, bool png) {
  if (png) return image.size() >= 24 ? TImageSize{BigEndian(image, 16, 4), BigEndian(image, 20, 4)} : TImageSize{};
  for (std::size_t at = 2; at + 9 <= image.size() && static_cast<unsigned char>(image[at]) == 0xFF;) {
    int marker = static_cast<unsigned char>(image[at + 1]);
    bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) return {BigEndian(image, at + 7, 2), BigEndian(image, at + 5, 2)};
    at += 2 + static_cast<std::size_t>(BigEndian(image, at + 2, 2));
  }
  return {};
}

// The AAC track and the file it goes to.
class TAacMuxer {
 public:
  ~TAacMuxer() {
    if (output_ && output_->pb && opened_) Av().Format.avio_closep(&output_->pb);
    Av().Format.avformat_free_context(output_);
  }

  bool Open(const std::string& path, const TM4bBook& book) {
    if (Av().Format.avformat_alloc_output_context2(&output_, nullptr, "ipod", path.c_str()) < 0) return false;
    const AVCodec* encoder = Av().Codec.avcodec_find_encoder(AV_CODEC_ID_AAC);
    codec_.Context = encoder ? Av().Codec.avcodec_alloc_context3(encoder) : nullptr;
    if (!codec_.Context) return false;
    AVCodecContext& aac = *codec_.Context;
    aac.sample_fmt = AV_SAMPLE_FMT_FLTP;
    aac.sample_rate = book.Rate;
    Av().Util.av_channel_layout_default(&aac.ch_layout, 1);
    aac.bit_rate = 48000;
    aac.time_base = {1, book.Rate};
    if (output_->oformat->flags & AVFMT_GLOBALHEADER) aac.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // The encoder's fast search: several times quicker than its default, and no loss a voice shows.
    AVDictionary* options = nullptr;
    Av().Util.av_dict_set(&options, "aac_coder", "fast", 0);
    int opened = Av().Codec.avcodec_open2(&aac, encoder, &options);
    Av().Util.av_dict_free(&options);
    if (opened < 0) return false;
    AVStream* audio = Av().Format.avformat_new_stream(output_, nullptr);
    if (!audio || Av().Codec.avcodec_parameters_from_context(audio->codecpar, &aac) < 0) return false;
    audio->time_base = aac.time_base;
    audio_ = audio->index;
    if (!book.Cover.empty() && !AddCover(book.Cover)) return false;
    Av().Util.av_dict_set(&output_->metadata, "title", book.Title.c_str(), 0);
    Av().Util.av_dict_set(&output_->metadata, "album", book.Title.c_str(), 0);
    Av().Util.av_dict_set(&output_->metadata, "artist", book.Author.c_str(), 0);
    Av().Util.av_dict_set(&output_->metadata, "album_artist", book.Author.c_str(), 0);
    Av().Util.av_dict_set(&output_->metadata, "genre", "Audiobook", 0);
    if (!AddChapters(book)) return false;
    if (Av().Format.avio_open(&output_->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return false;
    opened_ = true;
    if (Av().Format.avformat_write_header(output_, nullptr) < 0) return false;
    frame_size_ = aac.frame_size > 0 ? aac.frame_size : 1024;
    if (!cover_.empty()) {
      TPacket picture;
      if (Av().Codec.av_new_packet(picture.Packet, static_cast<int>(cover_.size())) < 0) return false;
      std::memcpy(picture.Packet->data, cover_.data(), cover_.size());
      picture.Packet->stream_index = cover_stream_;
      picture.Packet->flags |= AV_PKT_FLAG_KEY;
      if (Av().Format.av_interleaved_write_frame(output_, picture.Packet) < 0) return false;
    }
    return true;
  }

  // Encodes the samples in whole frames; what does not fill a frame waits for the next call.
  bool Write(const std::vector<float>& samples) {
    pending_.insert(pending_.end(), samples.begin(), samples.end());
    std::size_t used = 0;
    for (; pending_.size() - used >= static_cast<std::size_t>(frame_size_); used += frame_size_)
      if (!EncodeFrame(pending_.data() + used, frame_size_)) return false;
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(used));
    return true;
  }

  bool Finish() {
    if (!pending_.empty()) {
      pending_.resize(frame_size_, 0.0f);
      if (!EncodeFrame(pending_.data(), frame_size_)) return false;
    }
    if (!Send(nullptr)) return false;
    bool written = Av().Format.av_write_trailer(output_) == 0;
    opened_ = false;
    return Av().Format.avio_closep(&output_->pb) == 0 && written;
  }

 private:
  // False when the stream cannot be made; an image of unknown size is left out.
  bool AddCover(const std::string& image) {
    bool png = image.size() > 4 && image.compare(1, 3, "PNG") == 0;
    TImageSize size = ImageSize(image, png);
    if (size.Width <= 0 || size.Height <= 0) return true;  // not an image the file can show
    AVStream* picture = Av().Format.avformat_new_stream(output_, nullptr);
    if (!picture) return false;
    picture->codecpar->width = size.Width;
    picture->codecpar->height = size.Height;
    picture->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    picture->codecpar->codec_id = png ? AV_CODEC_ID_PNG : AV_CODEC_ID_MJPEG;
    picture->disposition = AV_DISPOSITION_ATTACHED_PIC;
    cover_stream_ = picture->index;
    cover_ = image;
    return true;
  }

  bool AddChapters(const TM4bBook& book) {
    std::uint64_t end = 0;
    for (const TM4bAudio& audio : book.Audio) end += audio.Samples;
    output_->chapters = static_cast<AVChapter**>(Av().Util.av_calloc(book.Chapters.size() + 1, sizeof(AVChapter*)));
    if (!output_->chapters) return false;
    for (std::size_t i = 0; i < book.Chapters.size(); ++i) {
      auto* mark = static_cast<AVChapter*>(Av().Util.av_mallocz(sizeof(AVChapter)));
      if (!mark) return false;
      output_->chapters[output_->nb_chapters++] = mark;
      mark->id = output_->nb_chapters;
      mark->time_base = {1, book.Rate};
      mark->start = static_cast<std::int64_t>(book.Chapters[i].Start);
      mark->end = static_cast<std::int64_t>(i + 1 < book.Chapters.size() ? book.Chapters[i + 1].Start : end);
      Av().Util.av_dict_set(&mark->metadata, "title", book.Chapters[i].Title.c_str(), 0);
    }
    return true;
  }

  bool EncodeFrame(const float* samples, int count) {
    TFrame frame;
    frame.Frame->nb_samples = count;
    frame.Frame->format = AV_SAMPLE_FMT_FLTP;
    frame.Frame->sample_rate = codec_.Context->sample_rate;
    if (Av().Util.av_channel_layout_copy(&frame.Frame->ch_layout, &codec_.Context->ch_layout) < 0 ||
        Av().Util.av_frame_get_buffer(frame.Frame, 0) < 0)
      return false;
    std::memcpy(frame.Frame->data[0], samples, sizeof(float) * static_cast<std::size_t>(count));
    frame.Frame->pts = next_pts_;
    next_pts_ += count;
    return Send(frame.Frame);
  }

  bool Send(AVFrame* frame) {
    if (Av().Codec.avcodec_send_frame(codec_.Context, frame) < 0) return false;
    TPacket packet;
    int status;
    while ((status = Av().Codec.avcodec_receive_packet(codec_.Context, packet.Packet)) == 0) {
      packet.Packet->stream_index = audio_;
      Av().Codec.av_packet_rescale_ts(packet.Packet, codec_.Context->time_base, output_->streams[audio_]->time_base);
      if (Av().Format.av_interleaved_write_frame(output_, packet.Packet) < 0) return false;
    }
    return status == AVERROR(EAGAIN) || status == AVERROR_EOF;
  }

  AVFormatContext* output_ = nullptr;
  TCodec codec_;
  int audio_ = 0, cover_stream_ = -1, frame_size_ = 1024;
  std::string cover_;
  std::vector<float> pending_;
  std::int64_t next_pts_ = 0;
  bool opened_ = false;
};

}  // namespace

bool WriteM4b(const std::string& path, const TM4bBook& book, const std::function<bool()>& going) {
  if (!Av().Loaded()) return false;
  Av().Util.av_log_set_level(AV_LOG_QUIET);
  bool written = [&] {
    TAacMuxer muxer;
    if (book.Rate <= 0 || !muxer.Open(path, book)) return false;
    for (const TM4bAudio& audio : book.Audio) {
      if (!going()) return false;
      std::uint64_t left = audio.Samples;
      auto take = [&](std::vector<float>& samples) {
        samples.resize(std::min<std::uint64_t>(samples.size(), left));
        left -= samples.size();
        return muxer.Write(samples);
      };
      if (!DecodeAudioFile(audio.File, book.Rate, take)) return false;
      std::vector<float> silence(left, 0.0f);
      if (!muxer.Write(silence)) return false;
    }
    return muxer.Finish();
  }();
  if (!written) std::remove(path.c_str());
  return written;
}

}  // namespace platform
