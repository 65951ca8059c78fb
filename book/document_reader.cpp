/*
 * Passes documents from a reading thread to a converting caller through a bounded queue. The
 * thread fills Ready in the order of Hrefs, Next empties it, and used strings travel back through
 * Spare. Mutex guards the state both sides share, and Changed wakes whichever side is waiting.
 */
#include "book/document_reader.h"

#include "book/book_archive.h"
#include "book/bookfiles.h"
#include "book/lvvars.h"

namespace book {

namespace {

constexpr std::size_t kAheadBytes = std::size_t{1} << 20;
constexpr std::size_t kAheadDocuments = 64;

}  // namespace

TDocumentReader::TDocumentReader(const TBookRun& run, std::vector<std::string> hrefs)
    : Run(run), Hrefs(std::move(hrefs)), Reader([this] { ReadAll(); }) {}

TDocumentReader::~TDocumentReader() {
  {
    // Set under the lock, or the thread could test Stopping, miss the wake-up and sleep on,
    // leaving join waiting.
    std::lock_guard lock(Mutex);
    Stopping = true;
  }
  Changed.notify_all();
  Reader.join();
}

void TDocumentReader::ReadAll() {
  for (const std::string& href : Hrefs) {
    TDocument document;
    {
      std::unique_lock lock(Mutex);
      // An empty queue admits a document of whatever size, so one larger than kAheadBytes cannot
      // block the reader for good.
      Changed.wait(lock, [this] {
        return Stopping || Ready.empty() || (ReadyBytes < kAheadBytes && Ready.size() < kAheadDocuments);
      });
      if (Stopping) return;
      if (!Spare.empty()) {
        document.Bytes = std::move(Spare.back());
        Spare.pop_back();
      }
    }
    if (ReadManifestFile(Run, href, document.Bytes))
      document.Result = TResult::Read;
    else if (Run.Archive && Run.Archive->Fault() != TArchiveFault::None)
      document.Result = TResult::Damaged;
    {
      std::lock_guard lock(Mutex);
      ReadyBytes += document.Bytes.size();
      Ready.push_back(std::move(document));
    }
    Changed.notify_all();
  }
}

TDocumentReader::TResult TDocumentReader::Next(std::string& bytes) {
  std::unique_lock lock(Mutex);
  // Nothing arrives after the last href, so Next may be called at most once for each href.
  Changed.wait(lock, [this] { return !Ready.empty(); });
  TDocument document = std::move(Ready.front());
  Ready.pop_front();
  ReadyBytes -= document.Bytes.size();
  Spare.push_back(std::move(bytes));
  bytes = std::move(document.Bytes);
  lock.unlock();
  Changed.notify_all();
  return document.Result;
}

}  // namespace book
