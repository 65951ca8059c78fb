#include "platform/replacement_file.h"

#include <random>

#include "platform/move_into_place.h"

namespace platform {

namespace {

constexpr std::size_t BlockSize = std::size_t{1} << 18;

}  // namespace

TReplacementFile::TReplacementFile(const std::string& path) : Path(path) {
  std::random_device random;
  for (int attempt = 0; attempt < 16 && !File; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
    const std::string temporary = path + suffix;
    File = std::fopen(temporary.c_str(), "wbx");  // fails when the name exists
    if (File) Temporary = temporary;
  }
  if (!File) return;
  Gathered.reserve(BlockSize);
  WritingThread = std::thread([this] {
    while (std::optional<std::string> block = Blocks.Pop())
      if (!Failed && std::fwrite(block->data(), 1, block->size(), File) != block->size()) Failed = true;
  });
}

TReplacementFile::~TReplacementFile() {
  if (WritingThread.joinable()) FinishWriting();
  if (File) std::fclose(File);
  if (!Temporary.empty()) std::remove(Temporary.c_str());
}

void TReplacementFile::Write(std::string_view bytes) {
  if (!File) return;
  Gathered.append(bytes);
  if (Gathered.size() < BlockSize) return;
  Blocks.Push(std::move(Gathered));
  Gathered = std::string();
  Gathered.reserve(BlockSize);
}

void TReplacementFile::FinishWriting() {
  if (!Gathered.empty()) Blocks.Push(std::move(Gathered));
  Blocks.Close();
  WritingThread.join();
}

bool TReplacementFile::Commit() {
  if (!File) return false;
  FinishWriting();
  const bool closed = std::fclose(File) == 0;
  File = nullptr;
  if (Failed || !closed || !MoveIntoPlace(Temporary, Path)) return false;
  Temporary.clear();
  return true;
}

}  // namespace platform
