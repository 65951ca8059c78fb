#pragma once
// Making a talking book: the voice speaks every phrase on one worker thread while others, one
// per core, encode the sections' audio, the queues between them bounded so that memory stays
// small whatever the book's length; then the DAISY files are written. The book is made in a folder
// beside its place and takes that place only when complete; a cancelled or failed book leaves
// nothing behind and the old book, if any, whole, and what a killed run left is removed by the
// next.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "talking/book_voice.h"
#include "talking/daisy_book.h"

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

// Makes the book in `folder` with `playlist` as the name of its playlist. `wait` runs on the
// calling thread, over and over, while the workers run; it should return within a tenth of a
// second or so.
TTalkingResult MakeTalkingBook(const TBookStructure& book, const TBookMetadata& metadata,
                               TBookVoice& voice, const std::string& folder,
                               const std::string& playlist, TTalkingProgress& progress,
                               const std::function<void()>& wait);

}  // namespace talking
