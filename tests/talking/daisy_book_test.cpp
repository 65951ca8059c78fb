// A DAISY book written from a fixture book with tones for speech passes the structural check
// with its audio decoded by FFmpeg, and the check finds each kind of fault a book can have.
#include "talking/daisy_book.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/cp1252.h"
#include "talking/daisy_check.h"
#include "talking/section_audio.h"
#include "tests/support/decoded_audio.h"

namespace talking {
namespace {

namespace fs = std::filesystem;

constexpr int kRate = 16000;
const sound::TPcmFormat kFormat{kRate, 16, 1};

// A view, not a copy: the samples must outlive it. Each sample counts as two bytes.
std::span<const std::uint8_t> Bytes(const std::vector<std::int16_t>& samples) {
  return {reinterpret_cast<const std::uint8_t*>(samples.data()), samples.size() * 2};
}

// With the book's title these give five sections and 15 phrases, numbered through the whole book.
// Phrase 7 is page 1, 9 the h3, 11 the note, 12 Cap\xEDtulo 2 and 15 the image; the ids expected
// below follow from this, so a phrase added here shifts them.
const char* const kChapters[] = {
    "<h1>Parte um</h1><p>Come\xE7o do livro. Segunda frase.</p>"
    "<h2>Cap\xEDtulo 1</h2><p>Texto <span epub:type=\"pagebreak\" title=\"1\"/>do cap\xEDtulo.</p>"
    "<h3>Se\xE7\xE3o &amp; mais</h3><p>Ver nota<a epub:type=\"noteref\">1</a>.</p>"
    "<aside epub:type=\"footnote\"><p>A nota.</p></aside>",
    "<h2>Cap\xEDtulo 2</h2><div role=\"doc-pagebreak\">2</div><p>Fim.</p><p><img alt=\"Mapa\"/></p>"};

// A file that cannot be opened reads as empty, so a search in it fails instead of throwing.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The decoder is not told a rate, so dividing by kRate is right only for files encoded at kRate. A
// file that cannot be decoded lasts 0 seconds.
double DecodedSeconds(const std::string& path) {
  return static_cast<double>(test_support::DecodedSamples(path).size()) / kRate;
}

// Builds a complete book on disk before each test, so a test may damage its files freely.
class DaisyBook : public testing::Test {
 protected:
  // The process number keeps test processes running side by side out of each other's folder.
  fs::path folder_ = fs::temp_directory_path() / ("daisy_test_" + std::to_string(::getpid()));

  void SetUp() override {
    fs::create_directories(folder_);
    TStructureReader reader({}, {}, "pt-br", "Livro");
    char name = 'a';
    for (const char* body : kChapters)
      reader.ReadDocument(std::string(1, name++) + ".xhtml",
                          "<html xmlns:epub=\"e\"><body>" + platform::Cp1252ToUtf8(body) + "</body></html>");
    book_ = reader.Finish();
    std::vector<TSectionAudio> audio;
    // Makes one audio file per section, pushed in section order so that audio[s] belongs to
    // Sections[s].
    for (std::size_t s = 0; s < book_.Sections.size(); ++s) {
      const TSection& section = book_.Sections[s];
      TSectionEncoder encoder;
      ASSERT_TRUE(encoder.Open(folder_.string(), AudioFileName(s), kRate, {section.Title, "A", "Livro", "1"}));
      for (std::size_t i = 0; i < section.Phrases.size(); ++i) {
        // Each character lasts 400 samples, or 25 ms: "Livro" gives 2000 samples, an eighth of a
        // second. Clip lengths thus differ with the text.
        std::vector<std::int16_t> tone(section.Phrases[i].Text.size() * kRate / 40);
        for (std::size_t k = 0; k < tone.size(); ++k) tone[k] = static_cast<std::int16_t>(8000 * std::sin(k * 0.17));
        // Null after a section's last phrase, because the next section starts a file of its own.
        const TPhrase* next = i + 1 < section.Phrases.size() ? &section.Phrases[i + 1] : nullptr;
        ASSERT_TRUE(encoder.Write(kFormat, Bytes(tone)));
        // Closes the phrase just written, with the pause that follows it, so it must come after
        // that phrase's samples.
        ASSERT_TRUE(encoder.EndPhrase(PauseAfter(section.Phrases[i], next, kRate)));
      }
      ASSERT_TRUE(encoder.Finish());
      audio.push_back(encoder.Audio());
    }
    ASSERT_TRUE(WriteDaisyBook(folder_.string(), book_, audio,
                               {"Livro & cia", "Autora", "urn:x", "pt-BR", "Editora", "2024", "Voz", ""},
                               "livro.m3u"));
  }
  void TearDown() override { fs::remove_all(folder_); }

  TBookStructure book_;
};

TEST_F(DaisyBook, PassesTheStructuralCheckWithItsDecodedAudio) {
  // An empty list of problems means the book passed.
  EXPECT_EQ(CheckDaisyBook(folder_.string(), DecodedSeconds), std::vector<std::string>{});
}

// The SMIL number is the section's and the id the phrase's. The seven tocItems are five headings
// and two pages. The 13 files are five SMIL and five MP3 files, ncc.html, texto.html and the
// playlist.
TEST_F(DaisyBook, NavigatesByHeadingPageAndPhrase) {
  std::string ncc = Read(folder_ / "ncc.html");
  for (const char* part :
       {"<h1 class=\"title\" id=\"n1\"><a href=\"s0001.smil#t1\">Livro</a></h1>",
        "<h1 id=\"n2\"><a href=\"s0002.smil#t2\">Parte um</a></h1>",
        "<h3 id=\"n9\"><a href=\"s0004.smil#t9\">Se\xC3\xA7\xC3\xA3o &amp; mais</a></h3>",
        "<span class=\"page-normal\" id=\"n7\"><a href=\"s0003.smil#t7\">1</a></span>",
        "<meta name=\"ncc:pageNormal\" content=\"2\"/>", "<meta name=\"ncc:depth\" content=\"3\"/>",
        "<meta name=\"ncc:tocItems\" content=\"7\"/>", "<meta name=\"ncc:files\" content=\"13\"/>",
        "<meta name=\"dc:title\" content=\"Livro &amp; cia\"/>"})
    EXPECT_NE(ncc.find(part), std::string::npos) << part;
  std::string smil = Read(folder_ / "s0003.smil");
  EXPECT_NE(smil.find("<par endsync=\"last\" id=\"p7\" system-required=\"pagenumber-on\">\n"
                      "<text src=\"texto.html#f7\" id=\"t7\"/>"), std::string::npos);
  EXPECT_NE(Read(folder_ / "s0004.smil").find("system-required=\"footnote-on\""), std::string::npos);
  EXPECT_NE(Read(folder_ / "s0005.smil").find("system-required=\"prodnote-on\""), std::string::npos);
  std::string text = Read(folder_ / "texto.html");
  EXPECT_NE(text.find("<p><span class=\"page-normal\" id=\"f7\">1</span></p>"), std::string::npos);
  EXPECT_NE(text.find("<p class=\"footnote\"><span id=\"f11\">A nota.</span></p>"), std::string::npos);
  EXPECT_EQ(Read(folder_ / "livro.m3u").find("#EXTM3U\n#EXTINF:"), 0u);
}

// A fault put into one file of the sound book, and what the check says of it.
struct Fault {
  const char* file;
  // When null, the file is written anew with the text of to; when to is null as well, the file is
  // removed.
  const char* from;
  const char* to;
  const char* problem;
};

class DaisyFaults : public DaisyBook, public testing::WithParamInterface<Fault> {};

TEST_P(DaisyFaults, AreFound) {
  const Fault& fault = GetParam();
  fs::path path = folder_ / fault.file;
  if (fault.from) {
    std::string text = Read(path);
    std::size_t at = text.find(fault.from);
    // If the book's wording changes and the text is no longer there, the test stops here instead
    // of checking an undamaged book.
    ASSERT_NE(at, std::string::npos) << fault.from;
    Write(path, text.replace(at, std::strlen(fault.from), fault.to));
  } else if (fault.to) {
    Write(path, fault.to);
  } else {
    fs::remove(path);
  }
  std::vector<std::string> problems = CheckDaisyBook(folder_.string(), DecodedSeconds);
  // One fault may be reported in several ways, so the expected words may stand in any of the
  // problems.
  std::string all;
  for (const std::string& p : problems) all += p + "\n";
  EXPECT_NE(all.find(fault.problem), std::string::npos) << all;
}

// Two faults differ subtly from a dead link: s0003.smil#p7 exists but is the par, not its text
// element, and h5 after the h3 leaves out h4. The extra x.mp3 makes 14 files while ncc.html still
// says 13. Replacing "0:00:" by "1:00:" adds an hour to the stated time.
INSTANTIATE_TEST_SUITE_P(
    Books, DaisyFaults,
    testing::Values(
        Fault{"ncc.html", "<meta name=\"dc:creator\" content=\"Autora\"/>", "", "lacks dc:creator"},
        Fault{"ncc.html", "<h1 class=\"title\" id=\"n1\"><a href=\"s0001.smil#t1\">Livro</a></h1>",
              "<h2 class=\"title\" id=\"n1\"><a href=\"s0001.smil#t1\">Livro</a></h2>",
              "the first heading is not h1"},
        Fault{"ncc.html", "<h2 id=\"n12\"><a href=\"s0005.smil#t12\">Cap\xC3\xADtulo 2</a></h2>",
              "<h5 id=\"n12\"><a href=\"s0005.smil#t12\">Cap\xC3\xADtulo 2</a></h5>", "skips from h3"},
        Fault{"ncc.html", "s0003.smil#t7", "s0003.smil#p7", "reaches no SMIL text element"},
        Fault{"ncc.html", "s0001.smil#t1", "s0009.smil#t1", "reaches no SMIL text element"},
        Fault{"s0001.smil", "</par>\n</seq>", "</seq>", "closes seq that is not open"},
        Fault{"s0001.smil", "clip-begin=\"npt=0.000s\"", "clip-begin=\"npt=0.100s\"", "has a clip at 0.1"},
        Fault{"s0002.smil", "texto.html#f3", "texto.html#f99", "which is not in the text document"},
        Fault{"x.mp3", nullptr, "extra", "ncc:files is 13 for 14 files"},
        Fault{"s0004.mp3", nullptr, nullptr, "s0004.mp3, which is missing"},
        Fault{"ncc.html", "content=\"0:00:", "content=\"1:00:", "is not the SMIL files'"}));

TEST_F(DaisyBook, AnEncoderRefusesSamplesOfAnotherFormat) {
  TSectionEncoder encoder;
  ASSERT_TRUE(encoder.Open(folder_.string(), "x.mp3", kRate, {}));
  std::vector<std::int16_t> samples(100);
  // The encoder was opened for 16000 samples a second. The refused write also makes Finish fail,
  // so the error cannot go unnoticed at the end.
  EXPECT_FALSE(encoder.Write({22050, 16, 1}, Bytes(samples)));
  EXPECT_FALSE(encoder.Finish());
}

TEST_F(DaisyBook, FindsAudioShorterThanItsClips) {
  TSectionEncoder encoder;
  // Overwrites the second section's audio, as the index counts from 0 while the file names count
  // from 1. The new file has 1600 samples, 0.1 s, but the tones of that section's 38 characters
  // alone took 0.95 s, and its SMIL still describes those clips.
  ASSERT_TRUE(encoder.Open(folder_.string(), AudioFileName(1), kRate, {}));
  std::vector<std::int16_t> short_audio(kRate / 10);
  ASSERT_TRUE(encoder.Write(kFormat, Bytes(short_audio)));
  ASSERT_TRUE(encoder.EndPhrase(0));
  ASSERT_TRUE(encoder.Finish());
  std::vector<std::string> problems = CheckDaisyBook(folder_.string(), DecodedSeconds);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("s0002.smil ends at"), std::string::npos) << problems[0];
}

}  // namespace
}  // namespace talking
