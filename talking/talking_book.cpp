// The workers that make a talking book, and the folder it is made in.
#include "talking/talking_book.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/environment.h"
#include "platform/folder_replacement.h"
#include "platform/move_into_place.h"
#include "platform/own_folder.h"
#include "sound/memory_sink.h"
#include "talking/m4b_book.h"
#include "talking/section_audio.h"

namespace talking {
namespace {

// A phrase's audio on its way from the voice to the encoder.
struct TSpokenPhrase {
  std::size_t Section = 0, Phrase = 0;
  sound::TMemorySink Audio;
  std::size_t Pause = 0;
};

// Phrases spoken and not yet encoded, at most `capacity` of them.
class TPhraseQueue {
 public:
  explicit TPhraseQueue(std::size_t capacity) : capacity_(capacity) {}
  // False when the queue was closed while waiting for room.
  bool Push(TSpokenPhrase phrase) {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [&] { return closed_ || phrases_.size() < capacity_; });
    if (closed_) return false;
    phrases_.push_back(std::move(phrase));
    ready_.notify_one();
    return true;
  }
  // Push would wait for room.
  bool Full() {
    std::lock_guard lock(mutex_);
    return !closed_ && phrases_.size() >= capacity_;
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
  const std::size_t capacity_;
  bool closed_ = false;
};

// The phrases that wait in all the lanes' queues together, a few minutes of speech however many
// lanes there are, and at least two in each lane.
constexpr std::size_t kPhrasesWaiting = 128;

// The audiobook's parts and the file they are joined in are kept in a folder of the work folder
// of their own, so that the DAISY book, which the work folder becomes, holds none of them.
constexpr const char* kM4bFolder = "m4b";

std::string PartName(std::size_t section) {
  std::string name = AudioFileName(section);
  return std::string(kM4bFolder) + "/" + name.substr(0, name.rfind('.')) + ".aac";
}

const TPhrase* NextPhrase(const TSection& section, std::size_t i) {
  return i + 1 < section.Phrases.size() ? &section.Phrases[i + 1] : nullptr;
}

// The sections are shared out among lanes, one per core: lane k encodes sections k, k + lanes,
// ... on a thread of its own, and the one voice speaks a phrase for each lane in turn, so that
// every lane's encoder has work while the voice (the quicker of the two) runs ahead of them all.
class TBookMaker {
 public:
  // The sections' MP3 files (when `mp3`) and AAC parts (when `aac`) go to folder.
  TBookMaker(const TBookStructure& book, const TBookMetadata& metadata, TBookVoice& voice, std::string folder,
             bool mp3, bool aac, TTalkingProgress& progress, std::size_t lanes)
      : book_(book), metadata_(metadata), voice_(voice), folder_(std::move(folder)), mp3_(mp3), aac_(aac),
        progress_(progress), audio_(book.Sections.size()), parts_(book.Sections.size()) {
    const std::size_t capacity = std::max<std::size_t>(2, kPhrasesWaiting / lanes);
    for (std::size_t k = 0; k < lanes; ++k) queues_.push_back(std::make_unique<TPhraseQueue>(capacity));
  }

  std::size_t Lanes() const { return queues_.size(); }

  void Speak() {
    const std::size_t lanes = Lanes(), sections = book_.Sections.size();
    std::vector<std::size_t> section(lanes), phrase(lanes, 0);
    for (std::size_t k = 0; k < lanes; ++k) section[k] = k;
    for (bool left = true; left;) {
      left = false;
      bool spoken_any = false;
      for (std::size_t k = 0; k < lanes; ++k) {
        if (section[k] >= sections) continue;
        left = true;
        if (queues_[k]->Full()) continue;
        if (!SpeakPhrase(section[k], phrase[k], *queues_[k])) return Stop();
        spoken_any = true;
        if (++phrase[k] == book_.Sections[section[k]].Phrases.size()) {
          section[k] += lanes;
          phrase[k] = 0;
        }
      }
      if (left && !spoken_any) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (auto& queue : queues_) queue->Close(false);
  }

  void Encode(std::size_t lane) {
    TSectionEncoder encoder;
    while (std::optional<TSpokenPhrase> spoken = queues_[lane]->Pop()) {
      const TSection& section = book_.Sections[spoken->Section];
      bool ok = true;
      if (spoken->Phrase == 0) ok = Open(encoder, spoken->Section);
      std::span<const std::uint8_t> samples = spoken->Audio.Samples;
      if (ok && !samples.empty()) ok = encoder.Write(spoken->Audio.Format, samples);
      ok = ok && encoder.EndPhrase(spoken->Pause);
      progress_.Done += section.Phrases[spoken->Phrase].Text.size();
      if (ok && spoken->Phrase + 1 == section.Phrases.size()) {
        ok = encoder.Finish();
        audio_[spoken->Section] = encoder.Audio();
        parts_[spoken->Section] = encoder.Aac();
        ++progress_.SectionsDone;
      }
      if (!ok) write_failed_ = true;
      if (!ok || progress_.Cancel) return Stop();
    }
  }

  TTalkingResult Result() const {
    if (progress_.Cancel) return TTalkingResult::Cancelled;
    if (voice_failed_) return TTalkingResult::VoiceFailed;
    if (write_failed_ || progress_.SectionsDone != book_.Sections.size()) return TTalkingResult::WriteFailed;
    return TTalkingResult::Made;
  }
  const std::vector<TSectionAudio>& Audio() const { return audio_; }
  const std::vector<TSectionAac>& Parts() const { return parts_; }

 private:
  bool Open(TSectionEncoder& encoder, std::size_t s) {
    return encoder.Open(folder_, mp3_ ? AudioFileName(s) : "", voice_.Rate(),
                        {book_.Sections[s].Title, metadata_.Creator, metadata_.Title, std::to_string(s + 1)},
                        aac_ ? PartName(s) : "");
  }

  // Speaks one phrase into the lane's queue; false when the voice failed or the work stopped.
  bool SpeakPhrase(std::size_t s, std::size_t i, TPhraseQueue& queue) {
    const TSection& section = book_.Sections[s];
    TSpokenPhrase spoken{s, i, {}, PauseAfter(section.Phrases[i], NextPhrase(section, i), voice_.Rate())};
    spoken.Audio.Format = {voice_.Rate(), 16, 1};
    if (progress_.Cancel || write_failed_) return false;
    if (!voice_.Speak(section.Phrases[i], spoken.Audio)) {
      voice_failed_ = true;
      return false;
    }
    return queue.Push(std::move(spoken));
  }

  // Every lane stops, what waits in the queues forgotten.
  void Stop() {
    for (auto& queue : queues_) queue->Close(true);
  }

  const TBookStructure& book_;
  const TBookMetadata& metadata_;
  TBookVoice& voice_;
  std::string folder_;
  bool mp3_, aac_;
  TTalkingProgress& progress_;
  std::vector<std::unique_ptr<TPhraseQueue>> queues_;
  std::vector<TSectionAudio> audio_;
  std::vector<TSectionAac> parts_;
  std::atomic<bool> voice_failed_{false}, write_failed_{false};
};

// A form made of the audio (the audiobook, the EPUB) is written as `file` in the work folder on a
// thread of its own, the interface watching, and then moved to `target`.
TTalkingResult MakeFile(const std::string& file, const std::string& target, TTalkingProgress& progress,
                        const std::function<void()>& wait,
                        const std::function<bool(const std::string&, const std::function<bool()>&)>& write) {
  std::atomic<bool> running{true}, written{false};
  std::thread writer([&] {
    written = write(file, [&] { return !progress.Cancel; });
    running = false;
  });
  while (running) wait();
  writer.join();
  if (progress.Cancel) return TTalkingResult::Cancelled;
  return written && platform::MoveIntoPlace(file, target) ? TTalkingResult::Made : TTalkingResult::WriteFailed;
}

}  // namespace

TTalkingResult MakeTalkingBook(const TBookStructure& book, const TBookMetadata& metadata,
                               TBookVoice& voice, const TTalkingTargets& targets,
                               TTalkingProgress& progress, const std::function<void()>& wait) {
  const std::string& folder = targets.Folder;
  progress.Sections = book.Sections.size();
  std::uint64_t total = 0;
  for (const TSection& section : book.Sections)
    for (const TPhrase& phrase : section.Phrases) total += phrase.Text.size();
  progress.Total = total;
  platform::RemoveFoldersLeftBeside(folder);
  const std::string work = platform::MakeFolderBeside(folder);
  if (work.empty()) return TTalkingResult::WriteFailed;
  const bool m4b = targets.Forms.M4b;
  if (m4b && !platform::MakeRealFolder(work + "/" + kM4bFolder)) {
    platform::RemoveFolder(work);
    return TTalkingResult::WriteFailed;
  }
  std::size_t lanes = std::clamp<std::size_t>(platform::UsableProcessors(), 1, book.Sections.size());
  TBookMaker maker(book, metadata, voice, work, targets.Forms.Daisy || targets.Forms.Epub3, m4b, progress, lanes);
  std::atomic<std::size_t> running{1 + lanes};
  std::vector<std::thread> threads;
  threads.emplace_back([&] { maker.Speak(); --running; });
  for (std::size_t k = 0; k < lanes; ++k) threads.emplace_back([&, k] { maker.Encode(k); --running; });
  while (running > 0) wait();
  for (std::thread& thread : threads) thread.join();
  TTalkingResult result = maker.Result();
  const std::vector<TSectionAudio>& audio = maker.Audio();
  if (result == TTalkingResult::Made && m4b) {
    // The audiobook is joined from its parts, whose folder goes either way.
    result = MakeFile(work + "/" + kM4bFolder + "/livro.m4b", targets.M4bFile, progress, wait,
                      [&](const std::string& file, const auto& going) {
                        return WriteM4bBook(file, work, book, audio, maker.Parts(), metadata, targets.Cover, going);
                      });
    platform::RemoveFolder(work + "/" + kM4bFolder);
  }
  if (result == TTalkingResult::Made && targets.Forms.Epub3)
    result = MakeFile(work + "/livro.epub", targets.EpubFile, progress, wait, [&](const std::string& file, const auto& going) {
      return WriteEpub3Book(file, work, book, audio, metadata, *targets.Epub, going);
    });
  if (result == TTalkingResult::Made && targets.Forms.Daisy &&
      !(WriteDaisyBook(work, book, audio, metadata, targets.Playlist) && platform::PutFolderInPlace(work, folder)))
    result = TTalkingResult::WriteFailed;
  if (result != TTalkingResult::Made || !targets.Forms.Daisy) platform::RemoveFolder(work);
  return result;
}

}  // namespace talking
