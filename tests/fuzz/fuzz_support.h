#pragma once
// What the fuzz harnesses share: a scratch folder of the process for inputs a reader takes only
// as files, and the project's own files as inputs beside the fuzzed one.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/cp1252.h"
#include "platform/read_file.h"

namespace fuzz {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A folder of this process, removed when it exits.
inline const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path made = std::filesystem::temp_directory_path() /
                                 ("livraud-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(made);
    std::atexit([] { std::filesystem::remove_all(ScratchFolder()); });
    return made;
  }();
  return folder;
}

// Writes the bytes to `name` in the scratch folder (its folders made) and returns the path.
inline std::string WriteScratchFile(const std::string& name, std::string_view bytes) {
  std::filesystem::path path = ScratchFolder() / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

// A file of the project tree, kept there in UTF-8, as the Windows-1252 bytes the readers take.
inline std::string ProjectTextAsCp1252(const std::string& relative_path) {
  std::string bytes;
  if (!platform::ReadWholeFile(std::string(LIVRAUD_SOURCE_DIR) + "/" + relative_path, bytes)) std::abort();
  return platform::Utf8ToCp1252(bytes);
}

}  // namespace fuzz
