#pragma once
// The files of a zip archive read by their exact names into memory, for the checks of the books
// the program writes. An entry larger than the limit is not read.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct zip;

namespace talking {

class TZipEntries {
 public:
  static constexpr std::uint64_t kLargestEntry = std::uint64_t{1} << 30;

  // Nothing when there is no regular file at the path or it is no zip archive.
  static std::unique_ptr<TZipEntries> Open(const std::string& path);
  TZipEntries(const TZipEntries&) = delete;
  TZipEntries& operator=(const TZipEntries&) = delete;
  ~TZipEntries();

  bool Has(const std::string& name) const;
  // The entry's bytes; nothing when it is missing, too large or damaged.
  std::optional<std::string> Read(const std::string& name) const;

 private:
  explicit TZipEntries(zip* archive) : archive_(archive) {}

  zip* archive_;
};

}  // namespace talking
