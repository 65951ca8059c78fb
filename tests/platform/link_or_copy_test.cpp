#include "platform/link_or_copy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

ino_t Inode(const fs::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

dev_t Device(const fs::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? status.st_dev : 0;
}

TEST(LinkOrCopyFile, LinksOnOneFileSystemFollowingLinksAndCopiesAcross) {
  const fs::path dir = fs::temp_directory_path() / ("livraud-link-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "livros");
  const fs::path book = dir / "livros" / "livro.epub", copy = dir / "copia.zip";
  std::ofstream(book) << "PK livro";
  std::ofstream(copy) << "de outro livro";

  EXPECT_TRUE(platform::LinkOrCopyFile(book, copy));  // replaces what was there
  EXPECT_EQ(Read(copy), "PK livro");
  EXPECT_EQ(Inode(copy), Inode(book));

  // A relative symbolic link is followed: the copy names the book, not a link that would point
  // elsewhere from the copy's folder.
  fs::create_symlink("livros/livro.epub", dir / "atalho.epub");
  EXPECT_TRUE(platform::LinkOrCopyFile(dir / "atalho.epub", copy));
  EXPECT_FALSE(fs::is_symlink(copy));
  EXPECT_EQ(Read(copy), "PK livro");

  EXPECT_FALSE(platform::LinkOrCopyFile(dir / "nenhum.epub", copy));

  // Memory-backed /dev/shm is another file system than the temporary folder on most machines.
  const fs::path other = fs::path("/dev/shm") / ("livraud-link-" + std::to_string(::getpid()) + ".zip");
  if (fs::is_directory("/dev/shm") && Device("/dev/shm") != Device(dir)) {
    EXPECT_TRUE(platform::LinkOrCopyFile(book, other));
    EXPECT_EQ(Read(other), "PK livro");
    EXPECT_NE(Inode(other), Inode(book));
    fs::remove(other);
  }
  fs::remove_all(dir);
}

}  // namespace
