/*
 * Gathers output in a temporary file beside the target and puts it in place on Commit. Write only
 * remembers a failure, so the result of Commit speaks for all the writes. Without a successful
 * Commit the destructor removes the temporary file.
 */
#include "platform/replacement_file.h"

#include <random>

#include "platform/move_into_place.h"

namespace platform {

TReplacementFile::TReplacementFile(const std::string& path) : Path(path) {
  std::random_device random;
  for (int attempt = 0; attempt < 16 && !File; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
    const std::string temporary = path + suffix;
    File = std::fopen(temporary.c_str(), "wbx");  // fails when the name exists
    if (File) Temporary = temporary;
  }
  // Short pieces gather in the buffer; longer ones go straight to the file.
  if (File) std::setvbuf(File, nullptr, _IOFBF, size_t{1} << 16);
}

TReplacementFile::~TReplacementFile() {
  if (File) std::fclose(File);
  if (!Temporary.empty()) std::remove(Temporary.c_str());
}

void TReplacementFile::Write(std::string_view bytes) {
  if (File && std::fwrite(bytes.data(), 1, bytes.size(), File) != bytes.size()) Failed = true;
}

bool TReplacementFile::Commit() {
  if (!File) return false;
  // Closing writes out what is still buffered and can fail, so it comes before the move.
  const bool closed = std::fclose(File) == 0;
  File = nullptr;
  if (Failed || !closed || !MoveIntoPlace(Temporary, Path)) return false;
  // With the name cleared, the destructor has nothing to remove.
  Temporary.clear();
  return true;
}

}  // namespace platform
