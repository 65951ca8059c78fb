#pragma once
// An M4B audiobook through FFmpeg's libraries: the MP3 files of a talking book decoded one after
// the other and encoded as one AAC track in MP4, with chapter marks, title, author and cover tags.
// Each file gives exactly the samples its count says (cut or padded with silence), so that the
// chapters fall where they were counted to begin.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct TM4bAudio {
  std::string File;  // an MP3 file of mono samples at the book's rate
  std::uint64_t Samples = 0;
};

struct TM4bChapter {
  std::uint64_t Start = 0;  // in samples from the book's start, in order
  std::string Title;        // UTF-8
};

struct TM4bBook {
  std::string Title, Author;  // UTF-8
  int Rate = 0;
  std::vector<TM4bAudio> Audio;
  std::vector<TM4bChapter> Chapters;
  std::string Cover;          // the cover image's bytes, JPEG or PNG; empty for none
};

// Writes the book at path, asking `going` between chapters whether to go on; false (and no file
// at path) when a file cannot be read or decoded, the book cannot be written or `going` said no.
bool WriteM4b(const std::string& path, const TM4bBook& book, const std::function<bool()>& going);

}  // namespace platform
