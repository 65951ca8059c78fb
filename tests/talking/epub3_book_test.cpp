/*
 * Writes a whole EPUB 3 book with WriteEpub3Book and reads the archive back to check what went in.
 * The fixture holds the source book in a map, has TStructureReader make sections and phrases from
 * its one chapter, and lays out an audio file with clips for each section. Both tests pass the
 * same structure, clips, metadata and source to the writer. One checks the entries, package,
 * overlay and navigation that come out, the other that a stopped or failed run leaves no archive
 * and no staging folder.
 */
#include "talking/epub3_book.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "talking/markup_text.h"
#include "tests/support/zip_read_back.h"
#include "tests/talking/book_hrefs.h"

namespace talking {
namespace {

namespace fs = std::filesystem;

// The epub prefix is declared here because the navigation page's body uses epub:type, which would
// be an unbound prefix in XML without it.
std::string Xhtml(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" "
         "xmlns:epub=\"http://www.idpf.org/2007/ops\"><head><title>T</title></head><body>" + body + "</body></html>";
}

// An EPUB 3 book that already has an overlay, a chapter whose name has a blank, an image named
// twice, a remote video and an image it lacks.
const std::map<std::string, std::string> kBook = {
    {"OEBPS/content.opf",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\" "
     "unique-identifier=\"u\"><metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:identifier id=\"u\">l"
     "</dc:identifier><dc:title>Livro</dc:title><dc:language>pt-BR</dc:language>"
     "<meta property=\"dcterms:modified\">2020-01-01T00:00:00Z</meta>"
     "<meta property=\"media:duration\" refines=\"#velho\">0:00:01</meta></metadata><manifest>"
     "<item id=\"nav\" href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" properties=\"nav\"/>"
     "<item id=\"c1\" href=\"Text/cap%201.xhtml\" media-type=\"application/xhtml+xml\" media-overlay=\"velho\"/>"
     "<item id=\"velho\" href=\"velho.smil\" media-type=\"application/smil+xml\"/>"
     "<item id=\"img\" href=\"mapa.png\" media-type=\"image/png\"/>"
     "<item id=\"img2\" href=\"mapa.png\" media-type=\"image/png\"/>"
     "<item id=\"web\" href=\"https://example.com/v.mp4\" media-type=\"video/mp4\"/>"
     "<item id=\"falta\" href=\"falta.png\" media-type=\"image/png\"/></manifest>"
     "<spine><itemref idref=\"c1\"/></spine></package>"},
    {"OEBPS/nav.xhtml", Xhtml("<nav epub:type=\"toc\"><ol><li><a href=\"Text/cap%201.xhtml\">Um</a></li></ol></nav>")},
    {"OEBPS/Text/cap 1.xhtml", Xhtml("<h1>Um</h1><p>Primeira frase. Segunda frase.</p><p><img src=\"../mapa.png\" "
                                     "alt=\"Mapa\"/></p>")},
    {"OEBPS/velho.smil", "<smil/>"},
    {"OEBPS/mapa.png", "png"},
};

class Epub3Book : public ::testing::Test {
 protected:
  // The order matters: the structure has to be finished before the audio loop, which takes its
  // sections and phrase counts from book_.
  void SetUp() override {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    source_.PackageName = "OEBPS/content.opf";
    // A fixed time lets the test compare the package's modified entry as exact text against the
    // 2020 one it replaces.
    source_.Modified = "2027-01-03T13:30:00Z";
    // Documents are given by manifest id, not by path: c1 is the item whose href is
    // Text/cap%201.xhtml.
    source_.Documents = {"c1"};
    source_.Resolve = talking_test::ResolveHref;
    // Has and Read answer from the same map, so they agree on what is missing. falta.png is in the
    // manifest but not in the map, which makes it the file the book lacks.
    source_.Has = [](const std::string& name) { return kBook.contains(name); };
    source_.Read = [](const std::string& name, std::string& bytes) {
      const auto file = kBook.find(name);
      if (file == kBook.end()) return false;
      bytes = file->second;
      return true;
    };
    TStructureReader reader({}, {}, "pt-BR", "Livro");
    // The name is relative to the package's folder and has its blank decoded, whereas the map's
    // key starts with OEBPS/.
    reader.ReadDocument("Text/cap 1.xhtml", kBook.at("OEBPS/Text/cap 1.xhtml"));
    book_ = reader.Finish();
    // Each phrase a tenth of a second at 16 kHz, in a file of its section's.
    for (std::size_t s = 0; s < book_.Sections.size(); ++s) {
      // Files count from 1 while s counts from 0, so section 0 gets s0001.mp3. The fixed "s000"
      // prefix gives four digits only up to nine sections.
      TSectionAudio section{"s000" + std::to_string(s + 1) + ".mp3", 16000, 0, {}};
      for (std::size_t i = 0; i < book_.Sections[s].Phrases.size(); ++i) {
        // Each clip begins where the last one ended: the first phrase is 0 to 1600, the second
        // 1600 to 3200. Samples ends up as the section's whole length.
        section.Clips.push_back({section.Samples, section.Samples + 1600});
        section.Samples += 1600;
      }
      // The stream is a temporary, closed at the end of this statement, so the file is complete on
      // disk before the writer looks for it. Its bytes are a placeholder text, not MP3 frames.
      std::ofstream(dir_ / section.File) << "mp3 " << s;
      audio_.push_back(section);
    }
    metadata_.Title = "Livro";
    metadata_.Language = "pt-BR";
    metadata_.Narrator = "tarla br4";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The process id keeps test processes that run at the same time out of each other's folder.
  const fs::path dir_ = fs::temp_directory_path() / ("livraud-epub3-" + std::to_string(::getpid()));
  TEpubSource source_;
  TBookStructure book_;
  std::vector<TSectionAudio> audio_;
  TBookMetadata metadata_;
};

TEST_F(Epub3Book, TheBookWithItsPhrasesMarkedAndItsOverlay) {
  const fs::path epub = dir_ / "livro.epub";
  ASSERT_TRUE(WriteEpub3Book(epub, dir_, book_, audio_, metadata_, source_, [] { return true; }));
  EXPECT_FALSE(fs::exists(dir_ / "epub"));  // nothing staged is left
  const std::vector<test_support::TReadEntry> archive = test_support::ReadZipEntries(epub);
  ASSERT_FALSE(archive.empty());
  // Position and storage are checked on the vector, since the map filled below sorts the entries
  // by name and loses the archive's order.
  EXPECT_EQ(archive.front().Name, "mimetype");
  EXPECT_TRUE(archive.front().Stored);
  std::map<std::string, std::string> entries;
  for (const test_support::TReadEntry& entry : archive) entries[entry.Name] = entry.Bytes;
  EXPECT_EQ(entries.count("OEBPS/velho.smil"), 0u);  // the book's own overlay gives way
  EXPECT_EQ(entries.count("OEBPS/Text/cap 1.xhtml"), 0u);
  ASSERT_EQ(entries.count("OEBPS/Text/cap_1.xhtml"), 1u);
  const std::string& chapter = entries.at("OEBPS/Text/cap_1.xhtml");
  // The link climbs out of Text/ first, because the style sheet sits in falado/ beside it.
  EXPECT_NE(chapter.find("href=\"../falado/destaque.css\""), std::string::npos) << chapter;
  EXPECT_NE(chapter.find("<span id=\"frase-"), std::string::npos) << chapter;
  EXPECT_EQ(entries.at("OEBPS/mapa.png"), "png");
  for (const TSectionAudio& section : audio_) EXPECT_EQ(entries.count("OEBPS/falado/" + section.File), 1u);

  const std::string& opf = entries.at("OEBPS/content.opf");
  EXPECT_NE(opf.find("href=\"Text/cap_1.xhtml\""), std::string::npos) << opf;
  EXPECT_NE(opf.find("media-overlay=\"livraud-mo-1\""), std::string::npos) << opf;
  // One search covers three traces of the old overlay: its manifest item, the chapter's
  // media-overlay attribute and the duration that refined it.
  EXPECT_EQ(opf.find("velho"), std::string::npos) << opf;
  EXPECT_EQ(opf.find("falta.png"), std::string::npos) << opf;  // a file the book lacks is not named
  EXPECT_NE(opf.find("href=\"https://example.com/v.mp4\""), std::string::npos) << opf;  // a remote one is
  EXPECT_EQ(opf.find("2020-01-01"), std::string::npos) << opf;
  EXPECT_NE(opf.find("<meta property=\"dcterms:modified\">2027-01-03T13:30:00Z</meta>"), std::string::npos) << opf;
  EXPECT_NE(opf.find("<meta property=\"media:narrator\">tarla br4</meta>"), std::string::npos) << opf;
  // The clip of every phrase is in the overlay, the book's title's too, though no element of the
  // chapter holds it.
  std::uint64_t samples = 0, untold = 0;
  for (const TSection& section : book_.Sections)
    for (const TPhrase& phrase : section.Phrases) {
      // 1600 must stay equal to the clip length used in SetUp, or the expected duration no longer
      // matches the clips.
      samples += 1600;
      untold += phrase.Source.IsNone();
    }
  EXPECT_EQ(untold, 1u);
  // The multiplication comes first so that the integer division loses nothing: four phrases would
  // be 6400 samples, and 6400 * 1000 / 16000 is 400 ms.
  const std::string total = FullClock(samples * 1000 / 16000);
  EXPECT_NE(opf.find("<meta property=\"media:duration\" refines=\"#livraud-mo-1\">" + total + "</meta>"),
            std::string::npos)
      << opf;
  // With a single chapter, the duration of the whole book equals that of its one overlay.
  EXPECT_NE(opf.find("<meta property=\"media:duration\">" + total + "</meta>"), std::string::npos) << opf;

  const std::string& smil = entries.at("OEBPS/falado/mo1.smil");
  EXPECT_NE(smil.find("<text src=\"../Text/cap_1.xhtml#frase-"), std::string::npos) << smil;
  EXPECT_NE(smil.find("<audio src=\"s0002.mp3\" clipBegin=\"0.000s\" clipEnd=\"0.100s\"/>"), std::string::npos) << smil;
  // If the first clip were missing, find would give npos, the largest value, and the comparison
  // would fail too. The second clip's presence is settled by the check above.
  EXPECT_LT(smil.find("<audio src=\"s0001.mp3\" clipBegin=\"0.000s\" clipEnd=\"0.100s\"/>"),
            smil.find("<audio src=\"s0002.mp3\""))
      << smil;
  EXPECT_NE(entries.at("OEBPS/nav.xhtml").find("href=\"Text/cap_1.xhtml\""), std::string::npos);
}

TEST_F(Epub3Book, StoppedOrFailedItLeavesNothing) {
  const fs::path epub = dir_ / "livro.epub";
  EXPECT_FALSE(WriteEpub3Book(epub, dir_, book_, audio_, metadata_, source_, [] { return false; }));
  // This time the callback lets the writer go on, and the last section's missing audio file is
  // what makes it fail.
  fs::remove(dir_ / audio_.back().File);
  EXPECT_FALSE(WriteEpub3Book(epub, dir_, book_, audio_, metadata_, source_, [] { return true; }));
  EXPECT_FALSE(fs::exists(epub));
  EXPECT_FALSE(fs::exists(dir_ / "epub"));
}

}  // namespace
}  // namespace talking
