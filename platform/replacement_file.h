#pragma once
// A file that replaces another only once it is complete: it is written under a fresh name beside
// the file it replaces and then moved into its place, so an interrupted writer never leaves a
// half-written file. The bytes are written on a second thread, while the writer goes on.
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>

#include "platform/bounded_queue.h"

namespace platform {

class TReplacementFile {
 public:
  // Creates the file under the fresh name; when that fails, writes go nowhere and Commit fails.
  explicit TReplacementFile(const std::string& path);
  TReplacementFile(const TReplacementFile&) = delete;
  TReplacementFile& operator=(const TReplacementFile&) = delete;
  // Removes the file under the fresh name unless it was committed.
  ~TReplacementFile();

  void Write(std::string_view bytes);

  // Closes the file and moves it into the place of `path`; false when anything written was lost
  // or the move failed (the old file, if any, then stays).
  bool Commit();

 private:
  // Hands the gathered bytes to the thread that writes them, which ends with the last of them.
  void FinishWriting();

  const std::string Path;
  std::string Temporary;  // set while the file under the fresh name is ours
  std::FILE* File = nullptr;
  std::string Gathered;   // bytes not yet handed to the writing thread
  TBoundedQueue<std::string> Blocks{4};
  std::thread WritingThread;
  bool Failed = false;    // set by the writing thread; read once it has ended
};

}  // namespace platform
