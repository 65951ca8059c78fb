// Reading the book's archive: the checks of its directory, the faults found while its entries are
// inflated, the images' copies, and the messages of every failure.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "tests/sound/capture_fixture.h"
#include "book/lvConverte.h"
#include "book/lvvars.h"
#include "book/book_archive.h"
#include "console/settings.h"
#include "speech/startup.h"

namespace {

namespace fs = std::filesystem;

struct TEntry {
  std::string name;
  std::string data;
  std::uint32_t mode = 0100644;              // the upper half of the external attributes
  std::uint32_t declared_size = 0xFFFFFFFE;  // default: the data's own size
  bool bad_crc = false;
  std::uint8_t host = 3;               // the system that made the entry (3: Unix)
  std::uint32_t low_attributes = 0;    // the lower half, DOS's attributes
  bool encrypted = false;
  bool deflated = false;               // deflate's stored blocks, which inflate to the data
};

// The CRC-32 that zip archives store, computed bit by bit. The term 0u - (crc & 1) is all ones
// when the low bit is set and zero otherwise, so the polynomial is applied without a branch. Empty
// data gives 0.
std::uint32_t Crc32(const std::string& data) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (unsigned char byte : data) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc ^ 0u;
}

// Zip numbers are little-endian and bits above the lowest 16 are dropped here. Put32 builds on
// this: 0x12345678 becomes the bytes 78 56 34 12.
void Put16(std::string& out, std::uint32_t v) { out += char(v & 0xFF); out += char((v >> 8) & 0xFF); }
void Put32(std::string& out, std::uint32_t v) { Put16(out, v & 0xFFFF); Put16(out, v >> 16); }

// The data as a deflate stream of stored blocks.
std::string StoredBlocks(const std::string& data) {
  std::string out;
  std::size_t at = 0;
  do {
    const std::size_t length = std::min<std::size_t>(65535, data.size() - at);
    out += char(at + length == data.size() ? 1 : 0);
    Put16(out, length);
    Put16(out, ~length & 0xFFFF);
    out += data.substr(at, length);
    at += length;
  } while (at < data.size());
  return out;
}

// A zip archive of stored or deflated entries; sizes may be declared other than the data's.
std::string ZipBytes(const std::vector<TEntry>& entries) {
  std::string body, directory;
  for (const TEntry& e : entries) {
    const std::string packed = e.deflated ? StoredBlocks(e.data) : e.data;
    const std::uint32_t size = e.declared_size == 0xFFFFFFFE ? e.data.size() : e.declared_size;
    const std::uint32_t offset = body.size();
    const std::uint32_t crc = Crc32(e.data) ^ (e.bad_crc ? 1u : 0u);
    const std::uint32_t flags = e.encrypted ? 1 : 0, method = e.deflated ? 8 : 0;
    body += "PK\x03\x04";
    Put16(body, 20); Put16(body, flags); Put16(body, method); Put32(body, 0); Put32(body, crc);
    Put32(body, packed.size()); Put32(body, size); Put16(body, e.name.size()); Put16(body, 0);
    body += e.name + packed;
    directory += "PK\x01\x02";
    Put16(directory, std::uint32_t{e.host} << 8 | 20); Put16(directory, 20); Put16(directory, flags);
    Put16(directory, method); Put32(directory, 0); Put32(directory, crc); Put32(directory, packed.size());
    Put32(directory, size); Put16(directory, e.name.size()); Put16(directory, 0); Put16(directory, 0);
    Put16(directory, 0); Put16(directory, 0); Put32(directory, e.mode << 16 | e.low_attributes);
    Put32(directory, offset);
    directory += e.name;
  }
  std::string end = "PK\x05\x06";
  Put16(end, 0); Put16(end, 0); Put16(end, entries.size()); Put16(end, entries.size());
  Put32(end, directory.size()); Put32(end, body.size()); Put16(end, 0);
  return body + directory + end;
}

// A small book whose one chapter is `chapter`, with an image.
std::vector<TEntry> BookWith(const TEntry& chapter) {
  return {{"mimetype", "application/epub+zip"},
          {"META-INF/container.xml", "<container><rootfile full-path=\"OEBPS/livro.opf\"/></container>"},
          {"OEBPS/livro.opf",
           "<package><manifest><item id=\"c\" href=\"cap.xhtml\"/><item id=\"f\" href=\"f.png\" media-type=\"image/png\"/>"
           "</manifest><spine><itemref idref=\"c\"/></spine></package>"},
          {"OEBPS/f.png", "png"},
          chapter};
}

class ExtractionTest : public sound_test::CaptureTest {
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
    sound_test::CaptureTest::TearDown();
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
  // Converts the book at `path` into livro.txt of the test's folder, images copied when asked.
  bool Convert(const std::string& path, bool images = false) {
    run_ = {};
    run_.BookPath = path;
    run_.BookName = "LIVRO";
    run_.BookExtension = ".EPUB";
    run_.OutputFile = (dir_ / "livro.txt").string();
    run_.OutputBase = "LIVRO";
    run_.ExtractImages = images;
    return book::ConvertBook(run_, book::StartExtraction(run_));
  }
  std::string Read(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  book::TBookRun run_;
};

// Two dots count only as a whole path component, so "a..b/c" passes. A backslash separates
// components just as '/' does, and an empty name is refused.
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

// Every kind of entry that is neither a regular file nor a folder, of every system that keeps a
// Unix mode, and Windows' links; and the files and folders of the same systems, which pass.
TEST(ArchiveEntries, OnlyFilesAndFoldersPassWhateverSystemMadeThem) {
  constexpr std::uint8_t kDos = 0, kVms = 2, kUnix = 3, kAtari = 5, kNtfs = 10, kBeos = 16, kOsx = 19, kAtheos = 30;
  const std::uint8_t hosts[] = {kDos, kVms, kUnix, kAtari, kNtfs, kBeos, kOsx, kAtheos};
  const struct {
    std::uint32_t mode;
    bool passes;
  } modes[] = {{0100644, true}, {0040755, true}, {0, true},       {0120777, false},
               {0020644, false}, {0060644, false}, {0010644, false}, {0140755, false}};
  for (std::uint8_t host : hosts)
    for (const auto& m : modes)
      EXPECT_EQ(book::EntryIsFileOrFolder(host, m.mode << 16), m.passes) << int(host) << " " << std::oct << m.mode;
  constexpr std::uint32_t kReparsePoint = 0x400, kFolderAttribute = 0x10;
  EXPECT_FALSE(book::EntryIsFileOrFolder(kNtfs, kReparsePoint));
  EXPECT_FALSE(book::EntryIsFileOrFolder(kDos, kReparsePoint | kFolderAttribute));
  EXPECT_TRUE(book::EntryIsFileOrFolder(kNtfs, kFolderAttribute));
}

TEST_F(ExtractionTest, TheArchiveIsOpenedWithItsNamesAndSizes) {
  ASSERT_TRUE(Extract(Write("ok.epub", ZipBytes({{"mimetype", "application/epub+zip"},
                                                  {"OEBPS/a.xhtml", "<p/>", 0100644, 0xFFFFFFFE, false, 3, 0, false, true}}))));
  ASSERT_TRUE(run_.Archive);
  const std::optional<std::size_t> entry = run_.Archive->Names().Find("oebps/A.XHTML");
  ASSERT_TRUE(entry);
  EXPECT_EQ(run_.Archive->SizeOf(*entry), 4u);
  std::string bytes;
  EXPECT_TRUE(run_.Archive->Read(*entry, bytes));
  EXPECT_EQ(bytes, "<p/>");
  EXPECT_EQ(run_.Archive->Fault(), book::TArchiveFault::None);

  // Within a limit of exactly the book's size, an entry read again counts once.
  book::TArchiveFault fault = book::TArchiveFault::None;
  const auto exact = book::TBookArchive::Open(run_.BookPath, 24, fault);
  ASSERT_TRUE(exact);
  for (std::size_t read : {*entry, *entry, std::size_t{0}, *entry}) EXPECT_TRUE(exact->Read(read, bytes)) << read;
  EXPECT_FALSE(book::TBookArchive::Open(run_.BookPath, 23, fault));
  EXPECT_EQ(fault, book::TArchiveFault::TooLarge);
}

TEST_F(ExtractionTest, NothingOfTheBookIsWrittenToTheTemporaryFolder) {
  ASSERT_TRUE(Convert(Write("livro.epub", ZipBytes(BookWith({"OEBPS/cap.xhtml", "<p>um</p>"})))));
  EXPECT_FALSE(Convert(Write("quebrado.epub", ZipBytes(BookWith({"OEBPS/cap.xhtml", "<p>um</p>", 0100644, 0xFFFFFFFE, true})))));
  EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));
}

// Two books of one name, in two folders, each give their own text, even when the second lacks
// what the first has.
TEST_F(ExtractionTest, BooksOfOneNameGiveEachItsOwnText) {
  fs::create_directories(dir_ / "a");
  fs::create_directories(dir_ / "b");
  ASSERT_TRUE(Convert(Write("a/livro.epub", ZipBytes(BookWith({"OEBPS/cap.xhtml", "<p>primeiro livro</p>"})))));
  EXPECT_NE(Read(run_.OutputFile).find("primeiro livro"), std::string::npos);
  std::vector<TEntry> without_chapter = BookWith({"OEBPS/outro.xhtml", "<p>segundo</p>"});
  EXPECT_FALSE(Convert(Write("b/livro.epub", ZipBytes(without_chapter))));
  EXPECT_NE(Screen().find("Nenhum cap\xEDtulo do livro p\xF4" "de ser aberto"), std::string::npos);
  EXPECT_NE(Read(run_.OutputFile).find("primeiro livro"), std::string::npos);  // left as it was
}

TEST_F(ExtractionTest, RefusalsSpeakTheirMessages) {
  const std::string hostile =
      "Livro recusado: cont\xE9m caminhos para fora da pasta ou links simb\xF3licos.|Erro na extra\xE7\xE3o do arquivo|";
  const std::string large = "Livro recusado: descompactado passaria do limite de tamanho permitido.|"
                            "Erro na extra\xE7\xE3o do arquivo|";
  TEntry encrypted{"OEBPS/a.xhtml", "segredo"};
  encrypted.encrypted = true;
  TEntry vms_link{"ln", "/etc/passwd", 0120777};
  vms_link.host = 2;
  TEntry ntfs_link{"ln", "C:\\Windows", 0};
  ntfs_link.host = 10;
  ntfs_link.low_attributes = 0x400;
  struct TCase {
    const char* file;
    std::string bytes;
    std::string screen;
    bool clicked = false;  // the click of work started: the names and sizes passed
  } cases[] = {
      {"livro.zip", ZipBytes({{"a", "x"}}), "Tipo de arquivo n\xE3o suportado.|"},
      {"texto.epub", "isto n\xE3o \xE9 um zip",
       "O arquivo n\xE3o \xE9 um livro EPUB v\xE1lido: n\xE3o \xE9 um arquivo compactado.|"
       "Erro na extra\xE7\xE3o do arquivo|"},
      {"cortado.epub", ZipBytes({{"a", "x"}}).substr(0, 40),
       "O arquivo n\xE3o \xE9 um livro EPUB v\xE1lido: n\xE3o \xE9 um arquivo compactado.|"
       "Erro na extra\xE7\xE3o do arquivo|"},
      {"fuga.epub", ZipBytes({{"../../fuga.txt", "x"}}), hostile},
      {"raiz.epub", ZipBytes({{"/etc/fuga.txt", "x"}}), hostile},
      {"unidade.epub", ZipBytes({{"C:fuga.txt", "x"}}), hostile},
      {"barras.epub", ZipBytes({{"a\\..\\..\\fuga.txt", "x"}}), hostile},
      {"link.epub", ZipBytes({{"ln", "/etc/passwd", 0120777}}), hostile},
      {"vms.epub", ZipBytes({vms_link}), hostile},
      {"ntfs.epub", ZipBytes({ntfs_link}), hostile},
      {"fifo.epub", ZipBytes({{"fila", "", 0010644}}), hostile},
      {"cifrado.epub", ZipBytes({encrypted}), "Erro na extra\xE7\xE3o do arquivo|", true},
      {"bomba.epub", ZipBytes({{"a", "x", 0100644, 0xF0000000}}), large},
      // Two zip64 entries of 2^63 bytes: the sum does not wrap around to a small size.
      {"dois.epub", std::string(), large},
  };
  cases[std::size(cases) - 1].bytes = Read(LIVRAUD_SOURCE_DIR "/tests/fuzz/crashes/zip_listing/two_entries_of_2_63_bytes.epub");
  for (const auto& c : cases) {
    console::ClearScreen();
    const std::size_t clicks = Logged("note click").size();
    EXPECT_FALSE(Extract(Write(c.file, c.bytes))) << c.file;
    EXPECT_EQ(Screen(), c.screen) << c.file;
    EXPECT_EQ(Logged("note click").size(), clicks + (c.clicked ? 1 : 0)) << c.file;
    EXPECT_FALSE(run_.Archive) << c.file;
  }
  EXPECT_FALSE(fs::exists(dir_ / "fuga.txt"));
  EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));
}

// A FIFO, a folder or a device given as the book is refused without being opened: opening a FIFO
// for reading would wait for a writer for ever.
TEST_F(ExtractionTest, ABookThatIsNoRegularFileIsRefusedAtOnce) {
  const fs::path fifo = dir_ / "fila.epub", folder = dir_ / "pasta.epub", device = dir_ / "zero.epub";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directories(folder);
  fs::create_symlink("/dev/zero", device);
  for (const fs::path& book : {fifo, folder, device}) {
    console::ClearScreen();
    EXPECT_FALSE(Extract(book.string())) << book;
    EXPECT_EQ(Screen(), "Tipo de arquivo n\xE3o suportado.|") << book;
  }
}

TEST_F(ExtractionTest, TheLimitComesFromTheSettings) {
  // The setting counts units of 1024 * 1024 bytes, so 1 allows 1048576 bytes and the 2097152-byte
  // entry below exceeds it.
  console::WriteSuiteSetting("LIVRAUD", "LIMITEEXTRACAO", "1");
  EXPECT_EQ(book::ExtractionLimitBytes(), 1024u * 1024u);
  EXPECT_FALSE(Extract(Write("dois.epub", ZipBytes({{"a", std::string(2 * 1024 * 1024, 'x')}}))));
  EXPECT_NE(Screen().find("limite de tamanho"), std::string::npos);
}

// A limit too large to count in bytes stays the largest limit, never wraps to a small one.
TEST_F(ExtractionTest, AHugeLimitDoesNotWrapAround) {
  // This is 2^44; multiplied by 2^20 it gives 2^64, which would wrap to 0 in 64 bits.
  console::WriteSuiteSetting("LIVRAUD", "LIMITEEXTRACAO", "17592186044416");
  EXPECT_EQ(book::ExtractionLimitBytes(), std::numeric_limits<std::uint64_t>::max());
}

// Damage found only when an entry is inflated fails the run with the extraction's error, and no
// text is written from what came before it: a wrong CRC, data cut short, data longer than its
// size says (however large the limit would let it grow).
TEST_F(ExtractionTest, ADamagedEntryFailsTheRunAndWritesNoText) {
  console::WriteSuiteSetting("LIVRAUD", "LIMITEEXTRACAO", "1");
  TEntry bad_crc{"OEBPS/cap.xhtml", "<p>conteudo</p>", 0100644, 0xFFFFFFFE, true};
  TEntry cut_short{"OEBPS/cap.xhtml", "<p>conteudo</p>", 0100644, 200};
  cut_short.deflated = true;
  TEntry lying{"OEBPS/cap.xhtml", "<p>" + std::string(3 * 1024 * 1024, 'x') + "</p>", 0100644, 100};
  lying.deflated = true;
  const TEntry damaged[] = {bad_crc, cut_short, lying};
  for (const TEntry& chapter : damaged) {
    console::ClearScreen();
    std::ofstream(dir_ / "livro.txt") << "texto antigo";
    EXPECT_FALSE(Convert(Write("quebrado.epub", ZipBytes(BookWith(chapter))))) << chapter.declared_size;
    EXPECT_NE(Screen().find("Erro na extra\xE7\xE3o do arquivo"), std::string::npos) << Screen();
    EXPECT_EQ(Screen().find("Livro salvo"), std::string::npos) << Screen();
    EXPECT_EQ(Read(dir_ / "livro.txt"), "texto antigo");
  }
}

// A damaged image fails the run too, before any text is written.
TEST_F(ExtractionTest, ADamagedImageFailsTheRun) {
  std::vector<TEntry> entries = BookWith({"OEBPS/cap.xhtml", "<p>um</p>"});
  entries[3].bad_crc = true;
  EXPECT_FALSE(Convert(Write("imagem.epub", ZipBytes(entries)), true));
  EXPECT_NE(Screen().find("Erro na extra\xE7\xE3o do arquivo"), std::string::npos) << Screen();
  EXPECT_FALSE(fs::exists(dir_ / "livro.txt"));
}

TEST_F(ExtractionTest, ImagesAreCopiedIntoARealFolderOnly) {
  const std::string book = Write("livro.epub", ZipBytes(BookWith({"OEBPS/cap.xhtml", "<p>um</p>"})));
  const fs::path images = dir_ / "IMAGEM_LIVRO", elsewhere = dir_ / "alheia";
  ASSERT_TRUE(Convert(book, true));
  EXPECT_EQ(Read(images / "f.png"), "png");

  // A link standing at the image folder's path, to a folder or to nothing, is refused.
  fs::create_directories(elsewhere);
  for (const bool to_folder : {true, false}) {
    fs::remove_all(images);
    if (to_folder) fs::create_directory_symlink(elsewhere, images);
    else fs::create_symlink(dir_ / "nada", images);
    console::ClearScreen();
    EXPECT_FALSE(Convert(book, true)) << to_folder;
    EXPECT_NE(Screen().find("Erro ao copiar dados do arquivo."), std::string::npos) << Screen();
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_FALSE(fs::exists(dir_ / "nada"));
  }
  fs::remove(images);
  std::ofstream(images) << "um arquivo";
  EXPECT_FALSE(Convert(book, true));

  // An image name that is a link inside the folder is not written through.
  fs::remove(images);
  fs::create_directories(images);
  fs::create_symlink(elsewhere / "f.png", images / "f.png");
  EXPECT_TRUE(Convert(book, true));
  EXPECT_FALSE(fs::exists(elsewhere / "f.png"));
}

}  // namespace
