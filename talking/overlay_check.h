#pragma once
// A check of an EPUB 3 book's media overlays in what a package validator leaves out: the timing
// against the audio itself, and where each phrase points. Every overlay a manifest item names is
// in the manifest and in the book; every text reference and epub:textref reaches an element of
// the content document the overlay narrates; every clip runs forwards and lies inside its audio
// file's decoded duration; the clips of one audio file follow each other without overlaps over
// the whole book, in reading order (the spine's, then the overlays no spine document names, in
// the manifest's); each overlay's clips add up to its media:duration, and all of them to the
// book's, within 50 ms; no media:duration refines anything but an overlay.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talking {

// Seconds of audio a decoder gets from an audio file's bytes; nothing when it cannot decode them.
using TDecodedSeconds = std::function<std::optional<double>(std::string_view bytes)>;

struct TOverlayReport {
  bool Readable = false;              // the archive, its container and its package document were read
  std::vector<std::string> Problems;  // one line per problem found; when not readable, why
};

TOverlayReport CheckMediaOverlays(const std::string& book, const TDecodedSeconds& decoded_seconds);

}  // namespace talking
