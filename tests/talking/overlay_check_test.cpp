// The media overlay check, on a small EPUB 3 book made here whose two overlays share one MP3 file
// decoded by FFmpeg: the sound book passes, and each fault put into one of its files is found,
// with exactly the problems it makes.
#include "talking/overlay_check.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/audio_decoder.h"
#include "platform/mp3_file_writer.h"
#include "platform/process.h"
#include "talking/clock_value.h"

namespace talking {
namespace {

namespace fs = std::filesystem;

// Runs a table of texts through ClockValueSeconds, each row pairing a text with its seconds or
// with nothing when it must be refused. The sums follow from the form: "12:03:04" is 12 * 3600 + 3
// * 60 + 4 = 43384, and "1.5h" is 1.5 * 3600 = 5400.
TEST(ClockValue, ReadsEveryFormOfSmil) {
  struct TCase {
    const char* text;
    std::optional<double> seconds;
  };
  // Hours may run past two digits, but minutes and seconds need exactly two and must stay below
  // 60, so "5:30", "1:2:03" and "00:61" are refused. A bare number counts as seconds. Blanks
  // around the value are allowed, blanks before the unit are not, and a decimal point needs digits
  // on both sides.
  const TCase cases[] = {
      {"0:00:01.500", 1.5}, {"12:03:04", 43384}, {"123:00:00.25", 442800.25}, {"05:30", 330},
      {"00:00.8", 0.8},     {"3", 3},            {"3.25s", 3.25},           {"1.5h", 5400},
      {"2min", 120},        {"350ms", 0.35},     {" 1.5s\n", 1.5},          {"0.000s", 0},
      {"0:60:00", {}},      {"00:61", {}},       {"5:30", {}},              {"1:2:03", {}},
      {"1:02:03:04", {}},   {"3.", {}},          {".5s", {}},               {"-1s", {}},
      {"1.5 s", {}},        {"2m", {}},          {"npt=1.5s", {}},          {"", {}},
      {"1e3", {}}};
  for (const TCase& c : cases) {
    std::optional<double> seconds = ClockValueSeconds(c.text);
    // Past this line both sides hold a value or neither does, so testing seconds is enough before
    // *c.seconds is read. Being an ASSERT, it ends the test at the first mismatch and skips the
    // rows after it.
    ASSERT_EQ(seconds.has_value(), c.seconds.has_value()) << '"' << c.text << '"';
    if (seconds) {
      EXPECT_NEAR(*seconds, *c.seconds, 1e-9) << c.text;
    }
  }
}

// Samples per second. With 3 * 16000 = 48000 samples the tone lasts exactly 3 seconds, the length
// on which the clip times and durations of the sound book rest.
constexpr int kRate = 16000;

// Three seconds of a tone, as the talking book's writer encodes it.
std::string ThreeSecondsOfMp3() {
  // The process id keeps test processes running at the same time from writing over one another's
  // file.
  const std::string path = (fs::temp_directory_path() / ("overlay_test_" + std::to_string(::getpid()) + ".mp3")).string();
  platform::TMp3FileWriter writer;
  std::vector<std::int16_t> tone(3 * kRate);
  // A step of 0.17 radians a sample is 0.17 * 16000 / (2 * pi), about 433 Hz. The peak of 8000
  // stays well inside the 16-bit range, so the cast cannot overflow.
  for (std::size_t k = 0; k < tone.size(); ++k) tone[k] = static_cast<std::int16_t>(8000 * std::sin(k * 0.17));
  // The && chain stops at the first step that fails. Close has to come before the file is read
  // back, since an encoder may hold its last samples until then.
  EXPECT_TRUE(writer.Open(path, kRate, {}) && writer.Write(tone.data(), tone.size()) && writer.Close());
  std::ifstream in(path, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  fs::remove(path);
  return bytes;
}

// The two arguments become the ids of the spans, which the pars of an overlay point to. The
// paragraph's own id, p, is fixed because the seq written by Overlay refers to it.
std::string Document(const char* first, const char* second) {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>T</title></head><body><p id=\"p\">"
                     "<span id=\"") + first + "\">Uma frase.</span> <span id=\"" + second +
         "\">Outra <em>frase</em>.</span></p></body></html>";
}

// The paths are relative to OEBPS/smil, where the overlays lie, hence the "../". The times go in
// as given, so that each par can use a different form of clock value.
std::string Par(const char* text, const char* begin, const char* end) {
  return std::string("<par><text src=\"../text/") + text + "\"/><audio src=\"../audio/livro.mp3\" clipBegin=\"" +
         begin + "\" clipEnd=\"" + end + "\"/></par>\n";
}

// The body refers to the whole document and the seq to its paragraph p. Both references are
// checked like those of a text element, as the faults with "#q" and with a bare "c1.xhtml" show.
std::string Overlay(const char* document, const std::string& pars) {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<smil xmlns=\"http://www.w3.org/ns/SMIL\" xmlns:epub=\"http://www.idpf.org/2007/ops\" "
                     "version=\"3.0\"><body epub:textref=\"../text/") + document + "\"><seq epub:textref=\"../text/" +
         document + "#p\">\n" + pars + "</seq></body></smil>";
}

// The entries of the sound book, by name.
std::map<std::string, std::string> SoundBook() {
  // Static, so the tone is encoded once in a process although SoundBook is called for each test
  // and again inside a loop.
  static const std::string mp3 = ThreeSecondsOfMp3();
  // The times agree throughout: c1 plays 0 to 0.8 and 0.8 to 1.5 s, c2 plays 1.5 to 2.2 and 2.2 to
  // 3 s, so each overlay lasts 1.5 s and the book 3 s, as the metadata says. A change to one time
  // needs the others changed too. The manifest lists mo2 before mo1, so its order of overlays is
  // not the order of playing, and "c%31.smil" must be decoded to c1.smil. Nothing plays ruido.mp3
  // until a fault points to it.
  return {
      {"mimetype", "application/epub+zip"},
      {"META-INF/container.xml",
       "<?xml version=\"1.0\"?><container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">"
       "<rootfiles><rootfile full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/>"
       "</rootfiles></container>"},
      {"OEBPS/content.opf",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
       "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\" unique-identifier=\"id\"><metadata>\n"
       "<meta property=\"media:duration\" refines=\"#mo1\">0:00:01.500</meta>\n"
       "<meta property=\"media:duration\" refines=\"#mo2\">1.5s</meta>\n"
       "<meta property=\"media:duration\">0:00:03</meta>\n"
       "</metadata><manifest>\n"
       "<item id=\"c1\" href=\"text/c1.xhtml\" media-type=\"application/xhtml+xml\" media-overlay=\"mo1\"/>\n"
       "<item id=\"c2\" href=\"text/c2.xhtml\" media-type=\"application/xhtml+xml\" media-overlay=\"mo2\"/>\n"
       "<item id=\"mo2\" href=\"smil/c2.smil\" media-type=\"application/smil+xml\"/>\n"
       "<item id=\"mo1\" href=\"smil/c%31.smil\" media-type=\"application/smil+xml\"/>\n"
       "<item id=\"a\" href=\"audio/livro.mp3\" media-type=\"audio/mpeg\"/>\n"
       "</manifest><spine><itemref idref=\"c1\"/><itemref idref=\"c2\"/></spine></package>"},
      {"OEBPS/text/c1.xhtml", Document("f\xC3\xA9" "1", "f2")},  // "fé1", found by its percent-encoded UTF-8
      {"OEBPS/text/c2.xhtml", Document("f3", "f4")},
      {"OEBPS/smil/c1.smil",
       Overlay("c1.xhtml", Par("c1.xhtml#f%C3%A91", "0:00:00", "800ms") + Par("c1.xhtml#f2", "00:00.800", "1.5s"))},
      {"OEBPS/smil/c2.smil",
       Overlay("c2.xhtml", Par("c2.xhtml#f3", "1.5", "0:00:02.200") + Par("c2.xhtml#f4", "2.2s", "0:00:03"))},
      {"OEBPS/audio/livro.mp3", mp3},
      {"OEBPS/audio/ruido.mp3", "ID3 not really an MP3 file"},
  };
}

// Holds the book as a map of entries that a test edits before Check zips and examines it.
// GoogleTest makes a new fixture object for each test, so edits never reach the next one.
class OverlayBook : public testing::Test {
 protected:
  std::string path_ = (fs::temp_directory_path() / ("overlay_test_" + std::to_string(::getpid()) + ".epub")).string();
  std::map<std::string, std::string> entries_ = SoundBook();

  // Removing a file that does not exist is no error, which matters for a test that never calls
  // Check.
  void TearDown() override { fs::remove(path_); }

  // ASSERT macros need a function that returns void, so a failed zip_open is recorded by EXPECT
  // and then left by an early return.
  TOverlayReport Check() {
    int error = 0;
    // ZIP_TRUNCATE drops what an earlier Check in the same test wrote. Without it, an entry erased
    // from entries_ would still be in the archive.
    zip_t* archive = zip_open(path_.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(archive, nullptr);
    if (!archive) return {};
    for (const auto& [name, bytes] : entries_) {
      // The final 0 tells libzip not to free the buffer. It does not copy it either, so the
      // strings in entries_ must stay unchanged until zip_close has read them.
      zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
      EXPECT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0) << name;
    }
    // The archive is written to disk here, not by zip_file_add, so the check has to come after it.
    EXPECT_EQ(zip_close(archive), 0);
    return CheckMediaOverlays(path_, platform::DecodedSeconds);
  }
};

// The baseline for the fault tests: they can expect exactly the problems of one change because the
// unchanged book has none.
TEST_F(OverlayBook, SoundBookPasses) {
  TOverlayReport report = Check();
  EXPECT_TRUE(report.Readable);
  EXPECT_EQ(report.Problems, std::vector<std::string>{});
}

TEST_F(OverlayBook, AudioIsReallyDecoded) {
  std::optional<double> seconds = platform::DecodedSeconds(entries_["OEBPS/audio/livro.mp3"]);
  ASSERT_TRUE(seconds);
  // An exact 3.0 shows that the encoder's padding is not counted. An MP3 frame at 16000 Hz holds
  // 576 samples, so 48000 samples need 84 frames, which would last 84 * 576 / 16000 = 3.024 s.
  EXPECT_DOUBLE_EQ(*seconds, 3.0);
  EXPECT_FALSE(platform::DecodedSeconds(entries_["OEBPS/audio/ruido.mp3"]));
}

TEST_F(OverlayBook, BookThatCannotBeReadSaysWhy) {
  struct TCase {
    const char* file;
    const char* from;
    const char* to;
    const char* why;
  };
  // The third row leaves manifest open, so the closing tag of package meets a different innermost
  // element. That is what "closes package that is not open" means.
  const TCase cases[] = {
      {"META-INF/container.xml", "OEBPS/content.opf", "OEBPS/nada.opf",
       "the package document OEBPS/nada.opf is not in the book"},
      {"META-INF/container.xml", "application/oebps-package+xml", "text/plain",
       "META-INF/container.xml names no package document"},
      {"OEBPS/content.opf", "</manifest>", "", "OEBPS/content.opf closes package that is not open"},
  };
  for (const TCase& c : cases) {
    // Starts again from the sound book, so that the faults do not add up. The reference below must
    // be taken after this assignment, which replaces the strings.
    entries_ = SoundBook();
    std::string& text = entries_[c.file];
    text.replace(text.find(c.from), std::strlen(c.from), c.to);
    TOverlayReport report = Check();
    EXPECT_FALSE(report.Readable) << c.why;
    EXPECT_EQ(report.Problems, std::vector<std::string>{c.why});
  }
  // The package document still lacks its </manifest> from the last row. The missing container is
  // the one problem expected, since without it the package document is never reached.
  entries_.erase("META-INF/container.xml");
  EXPECT_EQ(Check().Problems, std::vector<std::string>{"META-INF/container.xml is not in the book"});
  // Written past Check, which would make a proper archive again. The temporary stream closes at
  // the end of the statement, so the bytes are on disk before they are read.
  std::ofstream(path_) << "not a zip archive";
  TOverlayReport report = CheckMediaOverlays(path_, platform::DecodedSeconds);
  EXPECT_FALSE(report.Readable);
  EXPECT_EQ(report.Problems, std::vector<std::string>{path_ + " is no zip archive that can be read"});
}

// verepub's exit status: 0 for a sound book, 1 when it has a problem, 2 when it cannot be read.
TEST_F(OverlayBook, ToolEndsWithTheBooksStatus) {
  // Runs the built program on whatever archive lies at path_, so a call to Check must come first
  // to write the current entries_.
  auto verepub = [&] {
    platform::TProcessStart start = platform::StartProcess(LIVRAUD_BINARY_DIR "/bin/verepub", {path_}, "");
    int status = 0;
    EXPECT_GT(start.Pid, 0);
    EXPECT_EQ(::waitpid(start.Pid, &status, 0), start.Pid);
    return platform::ExitStatusOf(status);
  };
  ASSERT_TRUE(Check().Problems.empty());
  EXPECT_EQ(verepub(), 0);
  // Only mo2's duration is written as 1.5s, so this hits one overlay: 2.5 s declared for clips of
  // 1.5 s. The book's total still matches, which leaves a single problem.
  entries_["OEBPS/content.opf"].replace(entries_["OEBPS/content.opf"].find(">1.5s<"), 6, ">2.5s<");
  ASSERT_EQ(Check().Problems.size(), 1u);
  EXPECT_EQ(verepub(), 1);
  // The wrong duration is still there, but a book that cannot be read outranks one with a problem.
  entries_.erase("META-INF/container.xml");
  ASSERT_FALSE(Check().Readable);
  EXPECT_EQ(verepub(), 2);
}

// A fault put into one file of the sound book, and every problem the check finds then.
struct TFault {
  const char* file;
  const char* from;
  const char* to;
  // The whole expected list, compared in order. An empty list marks a change that must not be
  // reported.
  std::vector<std::string> problems;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the parameter in its
// output instead of dumping the struct's bytes.
void PrintTo(const TFault& fault, std::ostream* out) { *out << fault.file << ": " << fault.from << " -> " << fault.to; }

class OverlayFaults : public OverlayBook, public testing::WithParamInterface<TFault> {};

TEST_P(OverlayFaults, AreFoundExactly) {
  const TFault& fault = GetParam();
  std::string& text = entries_[fault.file];
  std::size_t at = text.find(fault.from);
  // Without this, a row whose text no longer occurs could not make its fault, and a row expecting
  // no problems would pass unnoticed. Only the first occurrence is replaced, so a row needs enough
  // text to hit the right place.
  ASSERT_NE(at, std::string::npos) << fault.from;
  text.replace(at, std::strlen(fault.from), fault.to);
  TOverlayReport report = Check();
  EXPECT_TRUE(report.Readable);
  EXPECT_EQ(report.Problems, fault.problems);
}

// Overrunning the audio or the clip before by 40 ms is reported, yet the 1.54 s of clips this
// leaves against a declared 1.5 s is not. A total wrong by 60 ms is. The clip before may belong to
// another overlay: 1.460 s runs into the end of c1.smil. Where a fault spoils an overlay's clips,
// as with clipEnd 0.7s or a missing c3.smil, no second problem about durations is expected. In the
// last row 2.2 s to the audio's end is still 0.8 s, so the durations hold.
INSTANTIATE_TEST_SUITE_P(
    Books, OverlayFaults,
    testing::Values(
        TFault{"OEBPS/smil/c2.smil", "clipEnd=\"0:00:03\"", "clipEnd=\"0:00:03.040\"",
               {"OEBPS/smil/c2.smil plays ../audio/livro.mp3 from 2.200 s to 3.040 s, past its end at 3.000 s"}},
        TFault{"OEBPS/smil/c2.smil", "clipBegin=\"1.5\"", "clipBegin=\"1.460\"",
               {"OEBPS/smil/c2.smil plays ../audio/livro.mp3 from 1.460 s to 2.200 s, over the clip before it "
                "that ends at 1.500 s"}},
        TFault{"OEBPS/smil/c1.smil", "clipEnd=\"1.5s\"", "clipEnd=\"0.7s\"",
               {"OEBPS/smil/c1.smil plays ../audio/livro.mp3 from 0.800 s to 0.700 s, which does not run forwards"}},
        TFault{"OEBPS/content.opf", ">1.5s<", ">1.6s<",
               {"OEBPS/content.opf gives mo2 the media:duration 1.600 s for clips of 1.500 s"}},
        TFault{"OEBPS/content.opf", ">0:00:03<", ">0:00:02.940<",
               {"OEBPS/content.opf gives the book the media:duration 2.940 s for clips of 3.000 s"}},
        TFault{"OEBPS/content.opf", "<meta property=\"media:duration\" refines=\"#mo1\">", "<meta property=\"x\">",
               {"OEBPS/content.opf gives no media:duration for mo1"}},
        TFault{"OEBPS/content.opf", "refines=\"#mo2\">1.5s", "refines=\"#mo2\">1.5s</meta><meta "
               "property=\"media:duration\" refines=\"#c1\">1s",
               {"OEBPS/content.opf gives #c1 a media:duration, but it is no overlay"}},
        TFault{"OEBPS/content.opf", ">1.5s<", ">1,5s<",
               {"OEBPS/content.opf gives mo2 the media:duration \"1,5s\", which is no clock value"}},
        TFault{"OEBPS/smil/c1.smil", "c1.xhtml#f2", "c1.xhtml#f9",
               {"OEBPS/smil/c1.smil shows ../text/c1.xhtml#f9, which is no element of OEBPS/text/c1.xhtml"}},
        TFault{"OEBPS/smil/c2.smil", "../text/c2.xhtml#f3", "../text/c3.xhtml#f3",
               {"OEBPS/smil/c2.smil shows ../text/c3.xhtml#f3, which is not in the book"}},
        TFault{"OEBPS/smil/c2.smil", "../text/c2.xhtml#f4", "../../../text/c2.xhtml#f4",
               {"OEBPS/smil/c2.smil shows ../../../text/c2.xhtml#f4, which is not in the book"}},
        TFault{"OEBPS/smil/c1.smil", "c1.xhtml#f%C3%A91", "c1.xhtml",
               {"OEBPS/smil/c1.smil shows ../text/c1.xhtml, which is no element of OEBPS/text/c1.xhtml"}},
        TFault{"OEBPS/smil/c1.smil", "<body epub:textref=\"../text/c1.xhtml\"", "<body epub:textref=\"c1.xhtml\"",
               {"OEBPS/smil/c1.smil shows c1.xhtml, which is not in the book"}},
        TFault{"OEBPS/smil/c2.smil", "../text/c2.xhtml#f3", "../text/c1.xhtml#f2",
               {"OEBPS/smil/c2.smil shows OEBPS/text/c1.xhtml, which is not the document it narrates, "
                "OEBPS/text/c2.xhtml"}},
        TFault{"OEBPS/smil/c2.smil", "c2.xhtml#p", "c2.xhtml#q",
               {"OEBPS/smil/c2.smil shows ../text/c2.xhtml#q, which is no element of OEBPS/text/c2.xhtml"}},
        TFault{"OEBPS/text/c2.xhtml", "</p>", "",
               {"OEBPS/text/c2.xhtml closes body that is not open"}},
        TFault{"OEBPS/content.opf", "href=\"smil/c2.smil\"", "href=\"smil/c3.smil\"",
               {"the overlay mo2, OEBPS/smil/c3.smil, is not in the book"}},
        TFault{"OEBPS/content.opf", "media-overlay=\"mo2\"", "media-overlay=\"mo7\"",
               {"OEBPS/text/c2.xhtml names the overlay mo7, which the manifest lacks"}},
        TFault{"OEBPS/content.opf", "media-overlay=\"mo2\"", "media-overlay=\"a\"",
               {"OEBPS/text/c2.xhtml names a as its overlay, which is no application/smil+xml"}},
        TFault{"OEBPS/smil/c2.smil", "</seq>", "",
               {"OEBPS/smil/c2.smil closes body that is not open"}},
        TFault{"OEBPS/smil/c2.smil", "<text src=\"../text/c2.xhtml#f4\"/>", "",
               {"OEBPS/smil/c2.smil has a par without one text"}},
        TFault{"OEBPS/smil/c1.smil", "../audio/livro.mp3", "../audio/livro9.mp3",
               {"OEBPS/smil/c1.smil plays ../audio/livro9.mp3, which is not in the book"}},
        TFault{"OEBPS/smil/c2.smil", "<audio src=\"../audio/livro.mp3\" clipBegin=\"2.2s\"",
               "<audio src=\"../audio/ruido.mp3\" clipBegin=\"2.2s\"", {"OEBPS/audio/ruido.mp3 cannot be decoded"}},
        TFault{"OEBPS/smil/c2.smil", "clipEnd=\"0:00:03\"", "clipEnd=\"0:0:03\"",
               {"OEBPS/smil/c2.smil has the clipEnd \"0:0:03\", which is no clock value"}},
        // Elements with a namespace prefix are known by their local names.
        TFault{"OEBPS/smil/c1.smil", "<par><text src=\"../text/c1.xhtml#f%C3%A91\"/><audio src=\"../audio/livro.mp3\" "
               "clipBegin=\"0:00:00\" clipEnd=\"800ms\"/></par>",
               "<s:par xmlns:s=\"http://www.w3.org/ns/SMIL\"><s:text src=\"../text/c1.xhtml#f%C3%A91\"/>"
               "<s:audio src=\"../audio/livro.mp3\" clipBegin=\"0:00:00\" clipEnd=\"800ms\"/></s:par>", {}},
        // Without clipEnd, a clip runs to the end of its audio.
        TFault{"OEBPS/smil/c2.smil", " clipEnd=\"0:00:03\"", "", {}}));

}  // namespace
}  // namespace talking
