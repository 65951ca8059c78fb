#pragma once
// Making a talking book: the voice speaks every phrase on one worker thread while others, one
// per core, encode the sections' audio (the MP3 files, and the audiobook's AAC parts when it is
// asked), the queues between them bounded so that memory stays small whatever the book's
// length; then each form asked is written from that audio. The book is made in a folder
// beside its place and takes that place only when complete; a cancelled or failed book leaves
// nothing behind and the old book, if any, whole, and what a killed run left is removed by the
// next.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "talking/book_voice.h"
#include "talking/daisy_book.h"
#include "talking/epub3_book.h"
#include "talking/talking_forms.h"

namespace talking {

// Shared by the workers and the thread that waits for them.
struct TTalkingProgress {
  std::atomic<std::uint64_t> Total{0};  // bytes of text in the book
  std::atomic<std::uint64_t> Done{0};   // bytes of text encoded
  std::atomic<std::size_t> Sections{0};
  std::atomic<std::size_t> SectionsDone{0};
  std::atomic<bool> Cancel{false};      // set by the waiting thread to stop the work
};

enum class TTalkingResult { Made, Cancelled, VoiceFailed, WriteFailed };

// Where the forms go: the DAISY book in Folder with Playlist as its playlist's name (the work is
// done beside Folder whatever the forms), the M4B audiobook at M4bFile with Cover's image, the
// EPUB at EpubFile made from Epub's book.
struct TTalkingTargets {
  TTalkingForms Forms;
  std::string Folder, Playlist, M4bFile, Cover, EpubFile;
  const TEpubSource* Epub = nullptr;
};

// Makes the forms of the book. `wait` runs on the calling thread, over and over, while the
// workers run; it should return within a tenth of a second or so.
TTalkingResult MakeTalkingBook(const TBookStructure& book, const TBookMetadata& metadata,
                               TBookVoice& voice, const TTalkingTargets& targets,
                               TTalkingProgress& progress, const std::function<void()>& wait);

}  // namespace talking
