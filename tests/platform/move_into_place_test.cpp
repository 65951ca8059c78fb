/*
 * Checks that MoveIntoPlace moves a file to a free name or over an older file, but refuses a
 * folder as the target. The steps share one temporary folder, and each writes the source anew
 * because a successful move takes it away.
 */
#include "platform/move_into_place.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(MoveIntoPlace, ReplacesAFileOrMakesOneAndNeverAFolder) {
  const fs::path dir = fs::temp_directory_path() / ("livraud-move-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path from = dir / "novo.tmp", to = dir / "livro.txt";

  std::ofstream(from) << "primeiro";
  EXPECT_TRUE(platform::MoveIntoPlace(from, to));  // nothing there yet
  EXPECT_EQ(Read(to), "primeiro");

  std::ofstream(from) << "segundo";
  EXPECT_TRUE(platform::MoveIntoPlace(from, to));  // replaces the old text
  EXPECT_EQ(Read(to), "segundo");
  EXPECT_FALSE(fs::exists(from));
  // The value-initialized iterator is the end, so this counts entries: only livro.txt may remain.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1);

  const fs::path folder = dir / "pasta.txt";
  fs::create_directory(folder);
  std::ofstream(folder / "dentro") << "x";
  std::ofstream(from) << "terceiro";
  EXPECT_FALSE(platform::MoveIntoPlace(from, folder));
  // A refused move must leave the new text in its source, or it would be lost.
  EXPECT_EQ(Read(from), "terceiro");
  EXPECT_EQ(Read(folder / "dentro"), "x");
  fs::remove_all(dir);
}

}  // namespace
