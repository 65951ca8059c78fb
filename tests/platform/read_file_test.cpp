/*
 * Checks ReadWholeFile with strings and byte vectors, over sizes from nothing to a megabyte, a
 * named pipe, a missing file and a folder. The output is often filled beforehand, because a read
 * must replace what it held and a failure must leave it empty.
 */
#include "platform/read_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

// The process id in the folder's name keeps test programs running side by side apart; SetUp also
// clears what an earlier run with the same id left.
class ReadFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("livraud-read-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(ReadFile, ReadsEveryByteWhateverTheSize) {
  // Sizes around the first guess of room and its doublings, and bytes of every value.
  for (std::size_t size : {0u, 1u, 4095u, 4096u, 4097u, 8193u, 1u << 20}) {
    std::string content(size, '\0');
    // i * 7 alone repeats every 256 bytes, so a block read twice or out of order could pass
    // unseen; i / 251 shifts the pattern along.
    for (std::size_t i = 0; i < size; ++i) content[i] = static_cast<char>(i * 7 + i / 251);
    const fs::path path = dir_ / ("f" + std::to_string(size));
    std::ofstream(path, std::ios::binary) << content;

    std::string text = "what was there before";
    ASSERT_TRUE(platform::ReadWholeFile(path.string(), text)) << size;
    EXPECT_EQ(text, content) << size;
    std::vector<std::uint8_t> bytes(3, 1);
    ASSERT_TRUE(platform::ReadWholeFile(path.string(), bytes)) << size;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content) << size;
  }
}

TEST_F(ReadFile, ReadsAFileWhoseSizeIsNotKnownBeforehand) {
  const fs::path pipe = dir_ / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::string content;
  for (int i = 0; content.size() < 100000; ++i) content += std::to_string(i) + " ";
  // Opening a pipe for writing blocks until a reader opens it, so the writer needs a thread of its
  // own.
  std::thread writer([&] { std::ofstream(pipe, std::ios::binary) << content; });
  std::string text;
  EXPECT_TRUE(platform::ReadWholeFile(pipe.string(), text));
  writer.join();
  EXPECT_EQ(text, content);
}

TEST_F(ReadFile, GivesTheStatusAtTheEndAndFailsOnWhatCannotBeRead) {
  const fs::path path = dir_ / "a.txt";
  std::ofstream(path) << "abc";
  std::string text;
  std::optional<struct stat> status;
  ASSERT_TRUE(platform::ReadWholeFile(path.string(), text, &status));
  ASSERT_TRUE(status);
  struct stat now {};
  ASSERT_EQ(::stat(path.c_str(), &now), 0);
  EXPECT_EQ(status->st_ino, now.st_ino);
  EXPECT_EQ(status->st_size, 3);

  std::vector<std::uint8_t> bytes(3, 1);
  EXPECT_FALSE(platform::ReadWholeFile((dir_ / "missing").string(), text));
  EXPECT_EQ(text, "");
  EXPECT_FALSE(platform::ReadWholeFile((dir_ / "missing").string(), bytes));
  EXPECT_TRUE(bytes.empty());
  // Filled again, since the failed read above emptied it.
  text = "abc";
  EXPECT_FALSE(platform::ReadWholeFile(dir_.string(), text));  // a folder
  EXPECT_EQ(text, "");
}

}  // namespace
