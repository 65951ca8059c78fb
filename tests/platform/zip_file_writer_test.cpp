/*
 * Writes archives from small source files and reads them back to check entry order, names,
 * contents and which entries are stored uncompressed, and that a failed write leaves the target
 * path as it was. Each test works in a folder of its own process, emptied before it and removed
 * after it.
 */
#include "platform/zip_file_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/zip_read_back.h"

namespace {

namespace fs = std::filesystem;

class ZipFileWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // The temporary stream closes at the end of its statement, so the bytes are on file before the
  // path is returned.
  std::string File(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return dir_ / name;
  }
  const fs::path dir_ = fs::temp_directory_path() / ("livraud-zip-" + std::to_string(::getpid()));
};

TEST_F(ZipFileWriter, KeepsTheOrderTheNamesAndTheStoredEntry) {
  const std::string text(5000, 'a');
  const fs::path book = dir_ / "livro.epub";
  ASSERT_TRUE(platform::WriteZip(book, {{"mimetype", File("m", "application/epub+zip"), true},
                                        {"OEBPS/cap\xC3\xADtulo 1.xhtml", File("c", text)},
                                        {"META-INF/container.xml", File("x", "<container/>")}}));
  const std::vector<test_support::TReadEntry> entries = test_support::ReadZipEntries(book);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].Name, "mimetype");
  EXPECT_TRUE(entries[0].Stored);
  EXPECT_EQ(entries[0].Bytes, "application/epub+zip");
  EXPECT_EQ(entries[1].Name, "OEBPS/cap\xC3\xADtulo 1.xhtml");
  EXPECT_FALSE(entries[1].Stored);
  EXPECT_EQ(entries[1].Bytes, text);
  EXPECT_EQ(entries[2].Name, "META-INF/container.xml");
}

TEST_F(ZipFileWriter, AMissingFileLeavesTheOldArchive) {
  const fs::path book = dir_ / "livro.epub";
  ASSERT_TRUE(platform::WriteZip(book, {{"mimetype", File("m", "antigo"), true}}));
  // The first source is readable and already holds the new bytes; only the second is missing. The
  // old contents must survive a failure that comes after a good entry.
  EXPECT_FALSE(platform::WriteZip(book, {{"mimetype", File("m", "novo"), true}, {"falta", dir_ / "nada"}}));
  const std::vector<test_support::TReadEntry> entries = test_support::ReadZipEntries(book);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Bytes, "antigo");
  EXPECT_FALSE(platform::WriteZip(dir_ / "outro.epub", {{"falta", dir_ / "nada"}}));
  EXPECT_FALSE(fs::exists(dir_ / "outro.epub"));
}

}  // namespace
