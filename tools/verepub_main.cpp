// verepub BOOK.epub: the check of an EPUB 3 book's media overlays against its audio decoded;
// prints each problem found and ends with status 1 when there is any, 2 when the book cannot be
// read.
#include <cstdio>

#include "platform/audio_decoder.h"
#include "talking/overlay_check.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Uso: verepub LIVRO.epub\n");
    return 2;
  }
  if (!platform::AudioDecoderLoaded()) {
    std::fprintf(stderr, "verepub: faltam as bibliotecas do FFmpeg (libavformat, libavcodec) para ler o áudio\n");
    return 2;
  }
  const talking::TOverlayReport report = talking::CheckMediaOverlays(argv[1], platform::DecodedSeconds);
  for (const std::string& problem : report.Problems) std::printf("%s\n", problem.c_str());
  if (!report.Readable) return 2;
  return report.Problems.empty() ? 0 : 1;
}
