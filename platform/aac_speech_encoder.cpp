#include "platform/aac_speech_encoder.h"

namespace platform {

bool OpenSpeechAac(TCodec& codec, int rate) {
  const TFfmpegLibraries& av = Av();
  if (!av.Loaded()) return false;
  const AVCodec* encoder = av.Codec.avcodec_find_encoder(AV_CODEC_ID_AAC);
  codec.Context = encoder ? av.Codec.avcodec_alloc_context3(encoder) : nullptr;
  if (!codec.Context) return false;
  AVCodecContext& aac = *codec.Context;
  aac.sample_fmt = AV_SAMPLE_FMT_FLTP;
  aac.sample_rate = rate;
  av.Util.av_channel_layout_default(&aac.ch_layout, 1);
  // Constant quality rather than bit rate: a fifth quicker, as the encoder then searches each
  // frame once, and about 36 kbit/s for a voice at 16 kHz, which sounds as in its MP3.
  aac.flags |= AV_CODEC_FLAG_QSCALE;
  aac.global_quality = static_cast<int>(0.6 * FF_QP2LAMBDA);
  aac.time_base = {1, rate};
  aac.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  // The fast search takes a fraction of the default's time, and a voice shows no loss.
  AVDictionary* options = nullptr;
  av.Util.av_dict_set(&options, "aac_coder", "fast", 0);
  int opened = av.Codec.avcodec_open2(&aac, encoder, &options);
  av.Util.av_dict_free(&options);
  return opened >= 0 && aac.frame_size == 1024;
}

}  // namespace platform
