#pragma once
// A DAISY 2.02 talking book, full text and full audio, written from the book's sections and the
// audio already encoded for them: the navigation control centre ncc.html (headings at their
// levels and page numbers, linked to the SMIL text elements), one SMIL 1.0 file per section with
// a par per phrase (skippable phrases marked with system-required), the text document with an
// id on every phrase, and an M3U playlist of the audio files.
#include <cstdint>
#include <string>
#include <vector>

#include "talking/book_structure.h"

namespace talking {

// Where a phrase lies in its section's audio, in samples.
struct TClip {
  std::uint64_t Begin = 0, End = 0;
};

// A section's audio file (a name inside the book's folder) and a clip per phrase.
struct TSectionAudio {
  std::string File;
  int Rate = 0;
  std::uint64_t Samples = 0;
  std::vector<TClip> Clips;
};

// From the package document, Windows-1252; Narrator names the voice.
struct TBookMetadata {
  std::string Title, Creator, Identifier, Language, Publisher, Date, Narrator;
  std::string CoverId;  // the cover image's manifest id, when a meta element names it
};

// The files of the book besides the audio.
inline constexpr const char* kNccFile = "ncc.html";
inline constexpr const char* kTextFile = "texto.html";

// The SMIL file of section `index` (from 0), and its audio file.
std::string SmilFileName(std::size_t index);
std::string AudioFileName(std::size_t index);

// Writes the book's files into folder, where the audio files already are; the playlist is
// named playlist_name. False when a file cannot be written.
bool WriteDaisyBook(const std::string& folder, const TBookStructure& book,
                    const std::vector<TSectionAudio>& audio, const TBookMetadata& metadata,
                    const std::string& playlist_name);

}  // namespace talking
