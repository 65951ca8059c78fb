// The workers that make a talking book, and the folder it is made in.
#include "talking/talking_book.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/folder_replacement.h"
#include "sound/memory_sink.h"
#include "talking/section_audio.h"

namespace talking {
namespace {

// A phrase's audio on its way from the voice to the encoder.
struct TSpokenPhrase {
  std::size_t Section = 0, Phrase = 0;
  sound::TMemorySink Audio;
  std::size_t Pause = 0;
};

// Phrases spoken and not yet encoded, at most kCapacity of them.
class TPhraseQueue {
 public:
  static constexpr std::size_t kCapacity = 64;
  // False when the queue was closed while waiting for room.
  bool Push(TSpokenPhrase phrase) {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [&] { return closed_ || phrases_.size() < kCapacity; });
    if (closed_) return false;
    phrases_.push_back(std::move(phrase));
    ready_.notify_one();
    return true;
  }
  // Nothing once the queue is closed and empty.
  std::optional<TSpokenPhrase> Pop() {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [&] { return closed_ || !phrases_.empty(); });
    if (phrases_.empty()) return std::nullopt;
    TSpokenPhrase phrase = std::move(phrases_.front());
    phrases_.pop_front();
    room_.notify_one();
    return phrase;
  }
  // No more phrases come; with drop, those waiting are forgotten.
  void Close(bool drop) {
    std::lock_guard lock(mutex_);
    closed_ = true;
    if (drop) phrases_.clear();
    ready_.notify_all();
    room_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_, room_;
  std::deque<TSpokenPhrase> phrases_;
  bool closed_ = false;
};

const TPhrase* NextPhrase(const TSection& section, std::size_t i) {
  return i + 1 < section.Phrases.size() ? &section.Phrases[i + 1] : nullptr;
}

class TBookMaker {
 public:
  TBookMaker(const TBookStructure& book, const TBookMetadata& metadata, TBookVoice& voice,
             std::string folder, TTalkingProgress& progress)
      : book_(book), metadata_(metadata), voice_(voice), folder_(std::move(folder)), progress_(progress) {}

  void Speak() {
    for (std::size_t s = 0; s < book_.Sections.size(); ++s) {
      const TSection& section = book_.Sections[s];
      for (std::size_t i = 0; i < section.Phrases.size(); ++i) {
        TSpokenPhrase spoken{s, i, {}, PauseAfter(section.Phrases[i], NextPhrase(section, i), voice_.Rate())};
        spoken.Audio.Format = {voice_.Rate(), 16, 1};
        if (progress_.Cancel || !voice_.Speak(section.Phrases[i], spoken.Audio)) {
          if (!progress_.Cancel) voice_failed_ = true;
          queue_.Close(true);
          return;
        }
        if (!queue_.Push(std::move(spoken))) return;
      }
    }
    queue_.Close(false);
  }

  void Encode() {
    TSectionEncoder encoder;
    while (std::optional<TSpokenPhrase> spoken = queue_.Pop()) {
      const TSection& section = book_.Sections[spoken->Section];
      bool ok = true;
      if (spoken->Phrase == 0)
        ok = encoder.Open(folder_, AudioFileName(spoken->Section), voice_.Rate(),
                          {section.Title, metadata_.Creator, metadata_.Title, std::to_string(spoken->Section + 1)});
      std::span<const std::uint8_t> samples = spoken->Audio.Samples;
      if (ok && !samples.empty()) ok = encoder.Write(spoken->Audio.Format, samples);
      ok = ok && encoder.EndPhrase(spoken->Pause);
      progress_.Done += section.Phrases[spoken->Phrase].Text.size();
      if (ok && spoken->Phrase + 1 == section.Phrases.size()) {
        ok = encoder.Finish();
        audio_.push_back(encoder.Audio());
        ++progress_.SectionsDone;
      }
      if (!ok || progress_.Cancel) {
        write_failed_ = !ok;
        queue_.Close(true);
        return;
      }
    }
  }

  TTalkingResult Result() const {
    if (progress_.Cancel) return TTalkingResult::Cancelled;
    if (voice_failed_) return TTalkingResult::VoiceFailed;
    if (write_failed_ || audio_.size() != book_.Sections.size()) return TTalkingResult::WriteFailed;
    return TTalkingResult::Made;
  }
  const std::vector<TSectionAudio>& Audio() const { return audio_; }

 private:
  const TBookStructure& book_;
  const TBookMetadata& metadata_;
  TBookVoice& voice_;
  std::string folder_;
  TTalkingProgress& progress_;
  TPhraseQueue queue_;
  std::vector<TSectionAudio> audio_;
  bool voice_failed_ = false, write_failed_ = false;
};

}  // namespace

TTalkingResult MakeTalkingBook(const TBookStructure& book, const TBookMetadata& metadata,
                               TBookVoice& voice, const std::string& folder,
                               const std::string& playlist, TTalkingProgress& progress,
                               const std::function<void()>& wait) {
  progress.Sections = book.Sections.size();
  std::uint64_t total = 0;
  for (const TSection& section : book.Sections)
    for (const TPhrase& phrase : section.Phrases) total += phrase.Text.size();
  progress.Total = total;
  const std::string work = platform::MakeFolderBeside(folder);
  if (work.empty()) return TTalkingResult::WriteFailed;
  TBookMaker maker(book, metadata, voice, work, progress);
  std::atomic<int> running{2};
  std::thread speaker([&] { maker.Speak(); --running; });
  std::thread encoder([&] { maker.Encode(); --running; });
  while (running > 0) wait();
  speaker.join();
  encoder.join();
  TTalkingResult result = maker.Result();
  if (result == TTalkingResult::Made &&
      !(WriteDaisyBook(work, book, maker.Audio(), metadata, playlist) && platform::PutFolderInPlace(work, folder)))
    result = TTalkingResult::WriteFailed;
  if (result != TTalkingResult::Made) platform::RemoveFolder(work);
  return result;
}

}  // namespace talking
