/*
 * Checks that TReplacementFile shows its new content under the path only after a successful
 * Commit. Without a commit, or when a write failed, the old text must stay. Each test also counts
 * the files in the folder, so a temporary file left behind would be noticed.
 */
#include "platform/replacement_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "platform/read_file.h"

namespace {

namespace fs = std::filesystem;

// Each test starts with one old file in a fresh folder, so a count of 1 afterwards means that
// nothing was added.
class ReplacementFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("livraud-replace-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "livro.txt").string();
    std::ofstream(path_) << "texto antigo";
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Content() const {
    std::string content;
    platform::ReadWholeFile(path_, content);
    return content;
  }
  std::size_t FilesInFolder() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
  }
  fs::path dir_;
  std::string path_;
};

TEST_F(ReplacementFile, ReplacesTheOldFileWithEveryPieceInOrder) {
  // Pieces of every size up to a few hundred bytes, some megabytes in all.
  std::string expected;
  {
    platform::TReplacementFile file(path_);
    for (int i = 0; expected.size() < (std::size_t{3} << 20); ++i) {
      // Sizes run from 0 to 299 and the letter changes with each piece, so lost or swapped pieces
      // show up; the first piece is empty.
      const std::string piece(static_cast<std::size_t>(i % 300), static_cast<char>('a' + i % 26));
      file.Write(piece);
      expected += piece;
      if (i == 1000) {
        // By now 139600 bytes have been written (three rounds of 44850, then 5050), yet readers
        // must still find the old text.
        EXPECT_EQ(Content(), "texto antigo");
      }
    }
    EXPECT_TRUE(file.Commit());
  }
  EXPECT_EQ(Content(), expected);
  EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(ReplacementFile, LeftUncommittedLeavesTheOldFile) {
  {
    platform::TReplacementFile file(path_);
    file.Write(std::string(std::size_t{1} << 20, 'x'));
  }
  EXPECT_EQ(Content(), "texto antigo");
  EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(ReplacementFile, AWriteThatFailsIsReportedAndKeepsTheOldFile) {
  // In a child whose files may not grow past 64 KB: writing 1 MB fails.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default this signal would end the child at the limit; ignored, it lets the write fail
    // with an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{65536, 65536};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // Declared outside the block so that the file object is destroyed before _exit, which runs no
    // destructors.
    bool committed;
    {
      platform::TReplacementFile file(path_);
      file.Write(std::string(std::size_t{1} << 20, 'x'));
      committed = file.Commit();
    }
    ::_exit(committed ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the failed write was reported as success";
  EXPECT_EQ(Content(), "texto antigo");
  EXPECT_EQ(FilesInFolder(), 1u);
}

}  // namespace
