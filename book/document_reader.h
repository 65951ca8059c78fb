#pragma once
// The spine's documents read from the archive on a thread of their own, in the order they are
// converted and a little ahead, so that inflating the next documents takes the other core while
// this one is converted. What is held ahead stays within a megabyte or one document.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace book {

struct TBookRun;

class TDocumentReader {
 public:
  // Starts reading the documents of these manifest hrefs, in this order. The archive is read by
  // this reader alone until it is destroyed.
  TDocumentReader(const TBookRun& run, std::vector<std::string> hrefs);
  TDocumentReader(const TDocumentReader&) = delete;
  TDocumentReader& operator=(const TDocumentReader&) = delete;
  ~TDocumentReader();

  enum class TResult {
    Read,
    Missing,  // the archive has no such file
    Damaged,  // the archive could not be read to its end (its Fault tells why)
  };
  // The next document's bytes, in `bytes` (whose old storage the reader takes back for a later
  // document).
  TResult Next(std::string& bytes);

 private:
  struct TDocument {
    TResult Result = TResult::Missing;
    std::string Bytes;
  };
  void ReadAll();

  const TBookRun& Run;
  const std::vector<std::string> Hrefs;
  std::mutex Mutex;
  std::condition_variable Changed;
  std::deque<TDocument> Ready;
  std::vector<std::string> Spare;  // storage given back, for the next documents
  std::size_t ReadyBytes = 0;
  bool Stopping = false;
  std::thread Reader;
};

}  // namespace book
