// Book extraction: the archive check made before anything is extracted, the private temporary
// folder, and the messages of the extraction's failures.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <functional>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "tests/sound/capture_fixture.h"
#include "book/lvConverte.h"
#include "book/lvvars.h"
#include "book/zip_directory.h"
#include "console/settings.h"
#include "speech/startup.h"

namespace {

namespace fs = std::filesystem;

struct TEntry {
  std::string name;
  std::string data;
  bool symlink = false;
  std::uint32_t declared_size = 0xFFFFFFFE;  // default: the data's own size
  bool bad_crc = false;
};

std::uint32_t Crc32(const std::string& data) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (unsigned char byte : data) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc ^ 0u;
}

void Put16(std::string& out, std::uint32_t v) { out += char(v & 0xFF); out += char((v >> 8) & 0xFF); }
void Put32(std::string& out, std::uint32_t v) { Put16(out, v & 0xFFFF); Put16(out, v >> 16); }

// A zip archive of stored entries (no compression); sizes may be declared larger than the data.
std::string ZipBytes(const std::vector<TEntry>& entries) {
  std::string body, directory;
  for (const TEntry& e : entries) {
    const std::uint32_t size = e.declared_size == 0xFFFFFFFE ? e.data.size() : e.declared_size;
    const std::uint32_t offset = body.size();
    const std::uint32_t crc = Crc32(e.data) ^ (e.bad_crc ? 1u : 0u);
    body += "PK\x03\x04";
    Put16(body, 10); Put16(body, 0); Put16(body, 0); Put32(body, 0); Put32(body, crc);
    Put32(body, e.data.size()); Put32(body, size); Put16(body, e.name.size()); Put16(body, 0);
    body += e.name + e.data;
    directory += "PK\x01\x02";
    Put16(directory, 3 << 8 | 20); Put16(directory, 10); Put16(directory, 0); Put16(directory, 0);
    Put32(directory, 0); Put32(directory, crc); Put32(directory, e.data.size()); Put32(directory, size);
    Put16(directory, e.name.size()); Put16(directory, 0); Put16(directory, 0); Put16(directory, 0);
    Put16(directory, 0); Put32(directory, (e.symlink ? 0120777u : 0100644u) << 16); Put32(directory, offset);
    directory += e.name;
  }
  std::string end = "PK\x05\x06";
  Put16(end, 0); Put16(end, 0); Put16(end, entries.size()); Put16(end, entries.size());
  Put32(end, directory.size()); Put32(end, body.size()); Put16(end, 0);
  return body + directory + end;
}

class ExtractionTest : public speech_test::CaptureTest {
 protected:
  void SetUp() override {
    StartCapture(false, "[AUDIRA]\nTEMPOESPERAPROGVOLTAR=0\n");
    const char* tmpdir = std::getenv("TMPDIR");
    if (tmpdir) saved_tmpdir_ = tmpdir;
    ::setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
    fs::create_directories(dir_ / "tmp");
    console::InitConsole();
  }
  void TearDown() override {
    if (saved_tmpdir_.empty())
      ::unsetenv("TMPDIR");
    else
      ::setenv("TMPDIR", saved_tmpdir_.c_str(), 1);
    speech_test::CaptureTest::TearDown();
  }
  std::string saved_tmpdir_;
  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  // The screen text from row 1 down, rows joined by '|' without trailing blanks.
  std::string Screen() const {
    std::string text;
    for (int row = 1; row <= 25; ++row) {
      std::string line = console::ScreenRowText(row);
      line.erase(line.find_last_not_of(' ') + 1);
      if (!line.empty()) text += line + "|";
    }
    return text;
  }
  // Extracts the book at `path` as a run of its own, named LIVRO. Starting the extraction shows
  // nothing: every message waits for its finish.
  bool Extract(const std::string& path) {
    run_ = {};
    run_.BookPath = path;
    run_.BookName = "LIVRO";
    run_.BookExtension = fs::path(path).extension().string();
    for (char& c : run_.BookExtension) c = char(std::toupper(static_cast<unsigned char>(c)));
    const std::string before = Screen();
    const book::TExtraction extraction = book::StartExtraction(run_);
    EXPECT_EQ(Screen(), before) << path;
    return book::FinishExtraction(extraction);
  }
  book::TBookRun run_;
};

TEST(ArchiveNames, EntriesThatWouldLeaveTheFolderAreUnsafe) {
  struct TCase {
    const char* name;
    bool safe;
  } cases[] = {
      {"OEBPS/content.opf", true}, {"a..b/c", true},          {"..", false},
      {"../fora", false},          {"OEBPS/../../fora", false}, {"/etc/passwd", false},
      {"a\\..\\..\\b", false},     {"\\raiz", false},          {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(book::EntryNameIsSafe(c.name), c.safe) << c.name;
}

TEST_F(ExtractionTest, SummaryOfTheCentralDirectory) {
  auto summary = book::SummarizeArchive(Write("ok.zip", ZipBytes({{"mimetype", "application/epub+zip"},
                                                                   {"OEBPS/a.xhtml", "<p/>"}})));
  EXPECT_TRUE(summary.IsZip);
  EXPECT_FALSE(summary.Unsafe);
  EXPECT_EQ(summary.Entries, 2u);
  EXPECT_EQ(summary.ExpandedSize, 24u);

  summary = book::SummarizeArchive(Write("link.zip", ZipBytes({{"a", "x"}, {"b", "/etc", true}})));
  EXPECT_TRUE(summary.IsZip);
  EXPECT_TRUE(summary.Unsafe);

  summary = book::SummarizeArchive(Write("up.zip", ZipBytes({{"../../x", "x"}})));
  EXPECT_TRUE(summary.Unsafe);

  summary = book::SummarizeArchive(Write("big.zip", ZipBytes({{"a", "x", false, 0xF0000000}})));
  EXPECT_EQ(summary.ExpandedSize, 0xF0000000u);
  // Two zip64 entries of 2^63 bytes: the sum does not wrap around to a small size.
  summary = book::SummarizeArchive(LIVRAUD_SOURCE_DIR "/tests/fuzz/crashes/zip_listing/two_entries_of_2_63_bytes.epub");
  EXPECT_TRUE(summary.IsZip);
  EXPECT_EQ(summary.ExpandedSize, std::numeric_limits<std::uint64_t>::max());

  EXPECT_FALSE(book::SummarizeArchive(Write("text.zip", "isto n\xE3o \xE9 um zip")).IsZip);
  const std::string whole = ZipBytes({{"a", "x"}});
  EXPECT_FALSE(book::SummarizeArchive(Write("cut.zip", whole.substr(0, whole.size() - 10))).IsZip);
}

TEST_F(ExtractionTest, TempFolderIsTheUsersPrivateFolder) {
  const fs::path own = dir_ / "tmp" / ("livraud-" + std::to_string(::geteuid()));
  const std::string folder = book::TempFolder();
  EXPECT_EQ(folder, own.string() + "/");
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(book::TempFolder(), folder);
}

TEST_F(ExtractionTest, TempFolderNeverUsesANameSomeoneElseCouldHavePrepared) {
  const fs::path tmp = dir_ / "tmp", own = tmp / ("livraud-" + std::to_string(::geteuid()));
  const fs::path elsewhere = dir_ / "alheia";
  fs::create_directories(elsewhere);
  fs::permissions(elsewhere, fs::perms::owner_all, fs::perm_options::replace);
  const std::function<void()> prepare[] = {
      [&] { fs::create_directory_symlink(elsewhere, own); },
      [&] {
        fs::create_directory(own);
        fs::permissions(own, fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all,
                        fs::perm_options::replace);
      },
      [&] { std::ofstream(own) << "x"; },
  };
  for (std::size_t n = 0; n < std::size(prepare); ++n) {
    fs::remove_all(tmp);
    fs::create_directories(tmp);
    prepare[n]();
    const std::string folder = book::TempFolder();
    ASSERT_FALSE(folder.empty()) << n;
    EXPECT_NE(fs::path(folder).parent_path(), own) << n;
    EXPECT_EQ(fs::path(folder).parent_path().parent_path(), tmp) << n;
    EXPECT_FALSE(fs::is_symlink(fs::path(folder).parent_path())) << n;
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all) << n;
    EXPECT_TRUE(fs::is_empty(elsewhere)) << n;
  }
}

TEST_F(ExtractionTest, ExtractsIntoTheWorkFolderAndRemovesTheCopy) {
  ASSERT_TRUE(Extract(Write("livro.EPUB", ZipBytes({{"mimetype", "application/epub+zip"},
                                                     {"OEBPS/cap1.xhtml", "<p>um</p>"}}))));
  EXPECT_EQ(run_.WorkFolder, book::TempFolder() + "LIVRO");
  std::ifstream chapter(run_.WorkFolder + "/OEBPS/cap1.xhtml");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(chapter), {}), "<p>um</p>");
  EXPECT_FALSE(fs::exists(book::TempFolder() + "LIVRO.zip"));

  // Converted again: extracted over the work folder the first time left.
  ASSERT_TRUE(Extract(Write("livro.EPUB", ZipBytes({{"mimetype", "application/epub+zip"},
                                                     {"OEBPS/cap1.xhtml", "<p>dois</p>"}}))));
  chapter = std::ifstream(run_.WorkFolder + "/OEBPS/cap1.xhtml");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(chapter), {}), "<p>dois</p>");
}

TEST_F(ExtractionTest, RefusalsSpeakTheirMessages) {
  struct TCase {
    const char* file;
    std::string bytes;
    std::string screen;
  } cases[] = {
      {"livro.zip", ZipBytes({{"a", "x"}}), "Tipo de arquivo n\xE3o suportado.|"},
      {"texto.epub", "isto n\xE3o \xE9 um zip",
       "O arquivo n\xE3o \xE9 um livro EPUB v\xE1lido: n\xE3o \xE9 um arquivo compactado.|"
       "Erro na extra\xE7\xE3o do arquivo|"},
      {"fuga.epub", ZipBytes({{"../../fuga.txt", "x"}}),
       "Livro recusado: cont\xE9m caminhos para fora da pasta ou links simb\xF3licos.|"
       "Erro na extra\xE7\xE3o do arquivo|"},
      {"link.epub", ZipBytes({{"ln", "/etc/passwd", true}}),
       "Livro recusado: cont\xE9m caminhos para fora da pasta ou links simb\xF3licos.|"
       "Erro na extra\xE7\xE3o do arquivo|"},
      {"bomba.epub", ZipBytes({{"a", "x", false, 0xF0000000}}),
       "Livro recusado: descompactado passaria do limite de tamanho permitido.|"
       "Erro na extra\xE7\xE3o do arquivo|"},
  };
  for (const auto& c : cases) {
    console::ClearScreen();
    EXPECT_FALSE(Extract(Write(c.file, c.bytes))) << c.file;
    EXPECT_EQ(Screen(), c.screen) << c.file;
  }
  EXPECT_FALSE(fs::exists(dir_ / "fuga.txt"));
  EXPECT_FALSE(fs::exists(dir_ / "tmp" / "fuga.txt"));
}

TEST_F(ExtractionTest, TheLimitComesFromTheSettings) {
  console::WriteSuiteSetting("LIVRAUD", "LIMITEEXTRACAO", "1");
  EXPECT_EQ(book::ExtractionLimitBytes(), 1024u * 1024u);
  EXPECT_FALSE(Extract(Write("dois.epub", ZipBytes({{"a", std::string(2 * 1024 * 1024, 'x')}}))));
  EXPECT_NE(Screen().find("limite de tamanho"), std::string::npos);
}

// A limit too large to count in bytes stays the largest limit, never wraps to a small one.
TEST_F(ExtractionTest, AHugeLimitDoesNotWrapAround) {
  console::WriteSuiteSetting("LIVRAUD", "LIMITEEXTRACAO", "17592186044416");
  EXPECT_EQ(book::ExtractionLimitBytes(), std::numeric_limits<std::uint64_t>::max());
}

// A damaged entry passes the directory check but unzip reports the error: no success then.
TEST_F(ExtractionTest, AnUnzipErrorIsAFailedExtraction) {
  TEntry damaged{"OEBPS/a.xhtml", "conteudo"};
  damaged.bad_crc = true;
  EXPECT_FALSE(Extract(Write("quebrado.epub", ZipBytes({damaged}))));
  EXPECT_EQ(Screen(), "Erro na extra\xE7\xE3o do arquivo|");
}

TEST_F(ExtractionTest, AMissingUnzipProgramIsReported) {
  console::WriteSuiteSetting("AUDIRA", "PGMAUDIRA", (dir_ / "nada").string());
  EXPECT_FALSE(Extract(Write("livro.epub", ZipBytes({{"a", "x"}}))));
  EXPECT_EQ(Screen(), "Descompactador n\xE3o p\xF4" "de ser executado.|Erro na extra\xE7\xE3o do arquivo|");
}

}  // namespace
