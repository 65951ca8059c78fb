// MP3 files through libmp3lame.
#include "platform/mp3_file_writer.h"

#include <lame/lame.h>

#include <vector>

namespace platform {
namespace {

lame_t Encoder(void* handle) { return static_cast<lame_t>(handle); }

// Room lame asks for to encode `samples` samples: 1.25 times as many bytes and 7200 more.
std::size_t EncodeRoom(std::size_t samples) { return samples + samples / 4 + 7200; }

}  // namespace

TMp3FileWriter::~TMp3FileWriter() { Release(); }

// Shared by the destructor, a failed Open and the end of Close. Both handles are cleared, so a
// second call does nothing. Whatever the encoder still holds is dropped, so only Close completes a
// file.
void TMp3FileWriter::Release() {
  if (encoder_) lame_close(Encoder(encoder_));
  if (file_) std::fclose(file_);
  encoder_ = nullptr;
  file_ = nullptr;
}

// Settings and tags must all be in place before lame_init_params. The file is created only after
// that call has accepted the rate, so a refused rate leaves an existing file at the path
// untouched.
bool TMp3FileWriter::Open(const std::string& path, int rate, const TMp3Tags& tags) {
  Release();
  samples_ = 0;
  failed_ = false;
  lame_t lame = lame_init();
  if (!lame) return false;
  encoder_ = lame;
  lame_set_num_channels(lame, 1);
  lame_set_in_samplerate(lame, rate);
  lame_set_out_samplerate(lame, rate);
  lame_set_mode(lame, MONO);
  lame_set_VBR(lame, vbr_off);
  lame_set_brate(lame, rate <= 16000 ? 48 : 64);
  // The encoder's fast search: half the work of its default, and no loss a voice would show.
  lame_set_quality(lame, 7);
  // Makes the encoder emit a placeholder as its first frame, which Close overwrites with the real
  // information frame.
  lame_set_bWriteVbrTag(lame, 1);
  // Open writes the tag itself to learn its length, which audio_start_ needs.
  lame_set_write_id3tag_automatic(lame, 0);
  id3tag_init(lame);
  id3tag_v2_only(lame);
  if (!tags.Title.empty()) id3tag_set_title(lame, tags.Title.c_str());
  if (!tags.Artist.empty()) id3tag_set_artist(lame, tags.Artist.c_str());
  if (!tags.Album.empty()) id3tag_set_album(lame, tags.Album.c_str());
  if (!tags.Track.empty()) id3tag_set_track(lame, tags.Track.c_str());
  if (lame_init_params(lame) < 0 || lame_get_out_samplerate(lame) != rate) {
    Release();
    return false;
  }
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    Release();
    return false;
  }
  // The call without a buffer only returns the size the tag needs.
  std::vector<unsigned char> id3(lame_get_id3v2_tag(lame, nullptr, 0));
  if (!id3.empty()) lame_get_id3v2_tag(lame, id3.data(), id3.size());
  Put(id3.data(), id3.size());
  audio_start_ = static_cast<long>(id3.size());
  return !failed_;
}

bool TMp3FileWriter::Put(const unsigned char* bytes, std::size_t length) {
  if (!failed_ && length > 0 && std::fwrite(bytes, 1, length, file_) != length) failed_ = true;
  return !failed_;
}

bool TMp3FileWriter::Write(const std::int16_t* samples, std::size_t count) {
  if (!encoder_ || failed_) return false;
  constexpr std::size_t kStep = 1 << 16;
  std::vector<unsigned char> out(EncodeRoom(kStep));
  // 150000 samples go in as 65536, 65536 and 18928, so one buffer of 89120 bytes serves every
  // step.
  for (std::size_t done = 0; done < count; done += kStep) {
    std::size_t part = std::min(kStep, count - done);
    int bytes = lame_encode_buffer(Encoder(encoder_), samples + done, samples + done,
                                   static_cast<int>(part), out.data(), static_cast<int>(out.size()));
    // Zero bytes is a normal result while the encoder is still gathering a frame.
    if (bytes < 0 || !Put(out.data(), static_cast<std::size_t>(bytes))) return failed_ = true, false;
  }
  samples_ += count;
  return true;
}

bool TMp3FileWriter::Close() {
  if (!encoder_) return true;
  unsigned char out[7200];
  int bytes = lame_encode_flush(Encoder(encoder_), out, sizeof out);
  if (bytes < 0) failed_ = true;
  else Put(out, static_cast<std::size_t>(bytes));
  unsigned char frame[2880];
  // Asked for only after the flush, because the frame describes the whole stream, its final
  // padding included.
  std::size_t frame_length = lame_get_lametag_frame(Encoder(encoder_), frame, sizeof frame);
  if (frame_length == 0 || frame_length > sizeof frame ||
      std::fseek(file_, audio_start_, SEEK_SET) != 0)
    failed_ = true;
  else
    Put(frame, frame_length);
  // Release ignores the result of fclose, so buffered data must be pushed out here for a full disk
  // to be noticed.
  if (std::fflush(file_) != 0) failed_ = true;
  bool ok = !failed_;
  Release();
  return ok;
}

}  // namespace platform
