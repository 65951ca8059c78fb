#pragma once
// FFmpeg's functions that decode the talking book's audio and encode and write the M4B audiobook, from its
// libraries loaded on first use rather than linked: they and the hundred-odd libraries they need
// would add to every start of the programs, while most runs never use them.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include "platform/shared_library.h"

namespace platform {

// Each member is named as the function it calls. The attributes some of them carry (a result
// that must be used, an allocator's) do not belong to a function pointer's type.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wignored-attributes"
struct TAvFormatLibrary : TRunTimeLibrary {
  LIVRAUD_LIBRARY_FUNCTION(avformat_open_input, avformat_open_input);
  LIVRAUD_LIBRARY_FUNCTION(avformat_find_stream_info, avformat_find_stream_info);
  LIVRAUD_LIBRARY_FUNCTION(av_find_best_stream, av_find_best_stream);
  LIVRAUD_LIBRARY_FUNCTION(av_read_frame, av_read_frame);
  LIVRAUD_LIBRARY_FUNCTION(avformat_close_input, avformat_close_input);
  LIVRAUD_LIBRARY_FUNCTION(avformat_alloc_output_context2, avformat_alloc_output_context2);
  LIVRAUD_LIBRARY_FUNCTION(avformat_new_stream, avformat_new_stream);
  LIVRAUD_LIBRARY_FUNCTION(avio_open, avio_open);
  LIVRAUD_LIBRARY_FUNCTION(avio_closep, avio_closep);
  LIVRAUD_LIBRARY_FUNCTION(avformat_write_header, avformat_write_header);
  LIVRAUD_LIBRARY_FUNCTION(av_interleaved_write_frame, av_interleaved_write_frame);
  LIVRAUD_LIBRARY_FUNCTION(av_write_trailer, av_write_trailer);
  LIVRAUD_LIBRARY_FUNCTION(avformat_free_context, avformat_free_context);
  LIVRAUD_LIBRARY_FUNCTION(avformat_alloc_context, avformat_alloc_context);
  LIVRAUD_LIBRARY_FUNCTION(avio_alloc_context, avio_alloc_context);
  LIVRAUD_LIBRARY_FUNCTION(avio_context_free, avio_context_free);
};
struct TAvCodecLibrary : TRunTimeLibrary {
  LIVRAUD_LIBRARY_FUNCTION(avcodec_alloc_context3, avcodec_alloc_context3);
  LIVRAUD_LIBRARY_FUNCTION(avcodec_parameters_to_context, avcodec_parameters_to_context);
  LIVRAUD_LIBRARY_FUNCTION(avcodec_open2, avcodec_open2);
  LIVRAUD_LIBRARY_FUNCTION(avcodec_send_packet, avcodec_send_packet);
  LIVRAUD_LIBRARY_FUNCTION(avcodec_receive_frame, avcodec_receive_frame);
  LIVRAUD_LIBRARY_FUNCTION(avcodec_free_context, avcodec_free_context);
  LIVRAUD_LIBRARY_FUNCTION(av_packet_alloc, av_packet_alloc);
  LIVRAUD_LIBRARY_FUNCTION(av_packet_free, av_packet_free);
  LIVRAUD_LIBRARY_FUNCTION(av_packet_unref, av_packet_unref);
  LIVRAUD_LIBRARY_FUNCTION(avcodec_find_encoder, avcodec_find_encoder);
  LIVRAUD_LIBRARY_FUNCTION(avcodec_parameters_from_context, avcodec_parameters_from_context);
  LIVRAUD_LIBRARY_FUNCTION(avcodec_send_frame, avcodec_send_frame);
  LIVRAUD_LIBRARY_FUNCTION(avcodec_receive_packet, avcodec_receive_packet);
  LIVRAUD_LIBRARY_FUNCTION(av_new_packet, av_new_packet);
};
struct TAvUtilLibrary : TRunTimeLibrary {
  LIVRAUD_LIBRARY_FUNCTION(av_frame_alloc, av_frame_alloc);
  LIVRAUD_LIBRARY_FUNCTION(av_frame_free, av_frame_free);
  LIVRAUD_LIBRARY_FUNCTION(av_frame_unref, av_frame_unref);
  LIVRAUD_LIBRARY_FUNCTION(av_channel_layout_default, av_channel_layout_default);
  LIVRAUD_LIBRARY_FUNCTION(av_channel_layout_copy, av_channel_layout_copy);
  LIVRAUD_LIBRARY_FUNCTION(av_frame_get_buffer, av_frame_get_buffer);
  LIVRAUD_LIBRARY_FUNCTION(av_frame_make_writable, av_frame_make_writable);
  LIVRAUD_LIBRARY_FUNCTION(av_dict_set, av_dict_set);
  LIVRAUD_LIBRARY_FUNCTION(av_dict_free, av_dict_free);
  LIVRAUD_LIBRARY_FUNCTION(av_calloc, av_calloc);
  LIVRAUD_LIBRARY_FUNCTION(av_mallocz, av_mallocz);
  LIVRAUD_LIBRARY_FUNCTION(av_log_set_level, av_log_set_level);
  LIVRAUD_LIBRARY_FUNCTION(av_malloc, av_malloc);
  LIVRAUD_LIBRARY_FUNCTION(av_freep, av_freep);
};
#pragma GCC diagnostic pop

struct TFfmpegLibraries {
  const TAvFormatLibrary& Format;
  const TAvCodecLibrary& Codec;
  const TAvUtilLibrary& Util;
  bool Loaded() const { return Format.Loaded && Codec.Loaded && Util.Loaded; }
};

// Loaded on the first call.
const TFfmpegLibraries& Av();

// FFmpeg's objects, each freed with its holder.
struct TFormatInput {
  AVFormatContext* Context = nullptr;
  ~TFormatInput() { Av().Format.avformat_close_input(&Context); }
};
struct TCodec {
  AVCodecContext* Context = nullptr;
  ~TCodec() { Av().Codec.avcodec_free_context(&Context); }
};
struct TPacket {
  AVPacket* Packet = Av().Codec.av_packet_alloc();
  ~TPacket() { Av().Codec.av_packet_free(&Packet); }
};
struct TFrame {
  AVFrame* Frame = Av().Util.av_frame_alloc();
  ~TFrame() { Av().Util.av_frame_free(&Frame); }
};

}  // namespace platform
