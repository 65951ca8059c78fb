#include "platform/temp_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <system_error>

namespace platform {

namespace {

namespace fs = std::filesystem;

std::string RandomSuffix() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device device;
  std::uniform_int_distribution<int> pick(0, int(sizeof kLetters) - 2);
  std::string suffix;
  for (int i = 0; i < 10; ++i) suffix += kLetters[pick(device)];
  return suffix;
}

// A folder of this user's own that no one else may enter; never a symbolic link.
bool IsPrivateFolder(const fs::path& folder) {
  struct stat info {};
  return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
         info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// Makes a new folder readable by its owner only; false (errno set) when the name exists.
bool MakePrivateFolder(const fs::path& folder) {
  if (::mkdir(folder.c_str(), 0700) != 0) return false;
  std::error_code error;
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
  return !error;
}

}  // namespace

std::string PrivateTempFolder(const std::string& name) {
  static std::string made_for, made;  // the last folder made, and the name it was made for
  if (!made.empty() && made_for == name && IsPrivateFolder(fs::path(made).parent_path())) return made;
  std::error_code error;
  const char* base_env = std::getenv("TMPDIR");
  const fs::path base = fs::absolute(base_env && *base_env ? base_env : "/tmp", error);
  if (error) return {};
  made_for = name;
  const fs::path own = base / (name + "-" + std::to_string(::geteuid()));
  if (MakePrivateFolder(own) || IsPrivateFolder(own)) {
    made = own.string() + "/";
    return made;
  }
  // The user's name is taken by something that is not a private folder of this user: a fresh
  // name then, one nobody could have prepared.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path folder = base / (name + "-" + RandomSuffix());
    if (MakePrivateFolder(folder)) {
      made = folder.string() + "/";
      return made;
    }
    if (errno != EEXIST) return {};
  }
  return {};
}

}  // namespace platform
