#pragma once
// An M4B audiobook through libavformat: AAC parts already encoded (platform/aac_part_file.h)
// joined in one track without encoding them again, with chapter marks, title, author and cover
// tags. Each part starts at the frame it is given; the gaps between parts, and after the last
// up to the track's length, are filled with the frame before them, which is silent.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct TM4bPart {
  std::string File;           // an AAC part at the book's rate
  std::uint64_t Frame = 0;    // the track's frame its first packet takes, in order, the first 0
  std::uint64_t Packets = 0;  // how many of its first packets the track takes, at least one
};

struct TM4bChapter {
  std::uint64_t Start = 0;  // in samples from the book's start, in order
  std::string Title;        // UTF-8
};

struct TM4bBook {
  std::string Title, Author;  // UTF-8
  int Rate = 0;
  std::uint64_t Samples = 0;  // the track's length
  std::vector<TM4bPart> Parts;
  std::vector<TM4bChapter> Chapters;
  std::string Cover;          // the cover image's bytes, JPEG or PNG; empty for none
};

// The frames, priming included, that a track of `samples` samples takes.
std::uint64_t M4bFrames(std::uint64_t samples);

// Writes the book at path, asking `going` between parts whether to go on; false (and no file at
// path) when a part is missing, short or overlaps the next, the book cannot be written or
// `going` said no.
bool WriteM4b(const std::string& path, const TM4bBook& book, const std::function<bool()>& going);

}  // namespace platform
