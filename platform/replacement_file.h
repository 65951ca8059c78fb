#pragma once
// A file that replaces another only once it is complete: it is written under a fresh name beside
// the file it replaces and then moved into its place, so an interrupted writer never leaves a
// half-written file. The writer holds a lock on its file while it lives; a file left under such a
// name by a writer that was killed is removed by the next writer of the same path.
#include <cstdio>
#include <string>
#include <string_view>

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
  const std::string Path;
  std::string Temporary;  // set while the file under the fresh name is ours
  std::FILE* File = nullptr;
  bool Failed = false;
};

}  // namespace platform
