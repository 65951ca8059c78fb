// M4B files through libavformat and libavcodec.
#include "platform/m4b_file_writer.h"

#include <cstdio>
#include <cstring>

#include "platform/aac_part_file.h"
#include "platform/aac_speech_encoder.h"

namespace platform {
namespace {

// Zero in either field stands for an unknown size, which AddCover takes as a reason to leave the
// picture out.
struct TImageSize {
  int Width = 0, Height = 0;
};

// The caller must have checked that `at + length` lies inside `bytes`. The cast to unsigned char
// keeps a byte of 0x80 or more from spreading its sign over the higher bits. Bytes 01 40 read as 1
// << 8 | 0x40 = 320.
int BigEndian(const std::string& bytes, std::size_t at, int length) {
  int value = 0;
  for (int i = 0; i < length; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The width and height a PNG header or a JPEG frame header gives; zero when none is found.
TImageSize ImageSize(const std::string& image, bool png) {
  // The signature takes 8 bytes and the first chunk's length and type 8 more, so width stands at
  // 16 and height at 20, and 24 bytes are enough for both.
  if (png) return image.size() >= 24 ? TImageSize{BigEndian(image, 16, 4), BigEndian(image, 20, 4)} : TImageSize{};
  // Starts after the two-byte start marker and goes from segment to segment. The bound of 9 bytes
  // covers the furthest read, the width at `at + 7` and `at + 8`.
  for (std::size_t at = 2; at + 9 <= image.size() && static_cast<unsigned char>(image[at]) == 0xFF;) {
    int marker = static_cast<unsigned char>(image[at + 1]);
    // C4, C8 and CC lie in the range of the frame markers but do not start a frame, so their
    // segments are skipped like others.
    bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) return {BigEndian(image, at + 7, 2), BigEndian(image, at + 5, 2)};
    // The stored length counts its own two bytes but not the marker's two: a length of 16 moves on
    // by 18.
    at += 2 + static_cast<std::size_t>(BigEndian(image, at + 2, 2));
  }
  return {};
}

// The AAC track and the file it goes to.
class TAacMuxer {
 public:
  // Closes the file when Open got as far as opening it and Finish was not reached. Freeing the
  // context does not close `pb`, so that has to come first.
  ~TAacMuxer() {
    if (output_ && output_->pb && opened_) Av().Format.avio_closep(&output_->pb);
    Av().Format.avformat_free_context(output_);
  }

  // Streams, tags and chapters are all set before the header is written, as the header fixes the
  // streams. The encoder is opened only to copy its parameters into the track; nothing is encoded
  // with it here.
  bool Open(const std::string& path, const TM4bBook& book) {
    if (Av().Format.avformat_alloc_output_context2(&output_, nullptr, "ipod", path.c_str()) < 0) return false;
    TCodec aac;
    if (!OpenSpeechAac(aac, book.Rate)) return false;
    AVStream* audio = Av().Format.avformat_new_stream(output_, nullptr);
    if (!audio || Av().Codec.avcodec_parameters_from_context(audio->codecpar, aac.Context) < 0) return false;
    // One tick is one sample, the unit in which Write counts its times.
    audio->time_base = {1, book.Rate};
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
    // The picture is a single packet of its own stream, and packets may only follow the header.
    if (!cover_.empty()) {
      TPacket picture;
      if (!Fill(picture, cover_.data(), cover_.size())) return false;
      picture.Packet->stream_index = cover_stream_;
      picture.Packet->flags |= AV_PKT_FLAG_KEY;
      if (Av().Format.av_interleaved_write_frame(output_, picture.Packet) < 0) return false;
    }
    frames_ = M4bFrames(book.Samples);
    samples_ = book.Samples;
    return true;
  }

  std::uint64_t Frame() const { return next_; }

  // The next frame of the track; the last is cut to end where the track does.
  bool Write(const std::vector<std::uint8_t>& bytes) {
    if (next_ >= frames_) return false;
    TPacket packet;
    if (!Fill(packet, bytes.data(), bytes.size())) return false;
    // The first frame is priming and lies before time zero. With a kAacFrame of 1024, frames 0, 1
    // and 2 would start at -1024, 0 and 1024. Both sides are made signed before subtracting, so
    // that frame 0 can go negative.
    const auto start = static_cast<std::int64_t>(next_ * kAacFrame) - static_cast<std::int64_t>(kAacFrame);
    packet.Packet->pts = packet.Packet->dts = start;
    // The counter moves on inside the test, so the last frame is the one that brings it to
    // `frames_`. With 1024 samples a frame, 2500 samples take 4 frames; the last starts at 2048
    // and lasts 452.
    packet.Packet->duration = ++next_ < frames_ ? kAacFrame : static_cast<std::int64_t>(samples_) - start;
    packet.Packet->stream_index = audio_;
    packet.Packet->flags |= AV_PKT_FLAG_KEY;
    return Av().Format.av_interleaved_write_frame(output_, packet.Packet) >= 0;
  }

  // Repeats the silent frame until `frame`.
  bool FillUntil(std::uint64_t frame, const std::vector<std::uint8_t>& silence) {
    // A track already past `frame` writes nothing and fails at the final comparison, which is how
    // overlapping parts are found.
    while (next_ < frame)
      if (!Write(silence)) return false;
    return next_ == frame;
  }

  // The trailer is written only when the track has all its frames. `opened_` is cleared so that
  // the destructor does not close the file again, and the close counts towards the result because
  // buffered bytes may fail to reach the disk only then.
  bool Finish() {
    bool written = next_ == frames_ && Av().Format.av_write_trailer(output_) == 0;
    opened_ = false;
    return Av().Format.avio_closep(&output_->pb) == 0 && written;
  }

 private:
  static bool Fill(TPacket& packet, const void* bytes, std::size_t size) {
    if (!packet.Packet || Av().Codec.av_new_packet(packet.Packet, static_cast<int>(size)) < 0) return false;
    std::memcpy(packet.Packet->data, bytes, size);
    return true;
  }

  // False when the stream cannot be made; an image of unknown size is left out.
  bool AddCover(const std::string& image) {
    // Skips the signature's first byte, which is not a letter. Whatever is not PNG is tried as
    // JPEG.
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
    // Kept until Open has written the header and can send it as a packet.
    cover_ = image;
    return true;
  }

  bool AddChapters(const TM4bBook& book) {
    // Taken from the library's allocator because the context frees the array with itself. The
    // spare slot keeps the size above zero for a book without chapters.
    output_->chapters = static_cast<AVChapter**>(Av().Util.av_calloc(book.Chapters.size() + 1, sizeof(AVChapter*)));
    if (!output_->chapters) return false;
    for (std::size_t i = 0; i < book.Chapters.size(); ++i) {
      auto* mark = static_cast<AVChapter*>(Av().Util.av_mallocz(sizeof(AVChapter)));
      if (!mark) return false;
      // Stored and counted at once, so the context owns the mark even if a later one fails.
      output_->chapters[output_->nb_chapters++] = mark;
      mark->id = output_->nb_chapters;
      mark->time_base = {1, book.Rate};
      mark->start = static_cast<std::int64_t>(book.Chapters[i].Start);
      // Starts of 0 and 48000 in a book of 100000 samples give 0 to 48000 and 48000 to 100000.
      mark->end = static_cast<std::int64_t>(i + 1 < book.Chapters.size() ? book.Chapters[i + 1].Start : book.Samples);
      Av().Util.av_dict_set(&mark->metadata, "title", book.Chapters[i].Title.c_str(), 0);
    }
    return true;
  }

  AVFormatContext* output_ = nullptr;
  int audio_ = 0, cover_stream_ = -1;
  std::string cover_;
  // `next_` counts the frames handed over so far; `frames_` stays 0 until Open succeeds, so Write
  // refuses before that.
  std::uint64_t frames_ = 0, samples_ = 0, next_ = 0;
  bool opened_ = false;
};

// Copies the part's first `part.Packets` packets into the track from its frame on, after
// silence up to there; `silence` becomes its last packet.
bool CopyPart(TAacMuxer& muxer, const TM4bPart& part, std::vector<std::uint8_t>& silence) {
  TAacPartReader reader;
  // Before the first part there is no silent frame to repeat, so filling is skipped and that part
  // must itself start at frame 0.
  if (part.Packets == 0 || !reader.Open(part.File) || (muxer.Frame() > 0 && !muxer.FillUntil(part.Frame, silence)) ||
      muxer.Frame() != part.Frame)
    return false;
  for (std::uint64_t i = 0; i < part.Packets; ++i)
    if (!reader.Next(silence) || !muxer.Write(silence)) return false;
  return true;
}

}  // namespace

// Rounds up to whole frames and adds the priming one, so even 0 samples take 1 frame.
std::uint64_t M4bFrames(std::uint64_t samples) { return (samples + kAacFrame - 1) / kAacFrame + 1; }

bool WriteM4b(const std::string& path, const TM4bBook& book, const std::function<bool()>& going) {
  if (!Av().Loaded()) return false;
  // The muxer lives inside the lambda so that its destructor has closed the file before a failed
  // book is removed.
  bool written = [&] {
    TAacMuxer muxer;
    if (book.Rate <= 0 || book.Parts.empty() || !muxer.Open(path, book)) return false;
    std::vector<std::uint8_t> silence;
    for (const TM4bPart& part : book.Parts)
      if (!going() || !CopyPart(muxer, part, silence)) return false;
    return muxer.FillUntil(M4bFrames(book.Samples), silence) && muxer.Finish();
  }();
  if (!written) std::remove(path.c_str());
  return written;
}

}  // namespace platform
