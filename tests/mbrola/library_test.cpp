/*
 * Compares what the synthesizer library returns with the samples of one reference word, kWord,
 * written as plain phoneme lines at the voice's own rate. Lines go in through write_MBR, flush_MBR
 * ends the utterance and read_MBR hands over the samples. The calls take no handle, so voice,
 * settings and pending phones are shared by the whole process; the Library fixture therefore
 * resets error handling, rate and volume and opens the voice before a test, and closes it
 * afterwards. The sample code and damaged voice tests do without the fixture, the latter because
 * they need a library with no voice open.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/mbrola/sample_coding.h"
#include "tests/mbrola/synthesis.h"

namespace {

namespace fs = std::filesystem;
using mbrola_test::Library;
using mbrola_test::ReadAll;
using mbrola_test::Samples;
using mbrola_test::Synthesize;

// The durations add up to 120 + 68 + 78 + 60 + 110 + 63 + 200 = 699 ms, or 11184 samples at 16000
// Hz. The first three lines take 13 + 12 + 5 = 30 characters, so offset 30 is the start of "m 60".
// Both numbers are written out in the tests and must follow a change here.
const char* const kWord =
    "_ 120 50 128\nk 68 50 128\no 78\nm 60\ne 110 80 136\nw 63 50 128\n_ 200 50 120\n";

std::string LastErrorText() {
  char text[200];
  lastErrorStr_MBR(text, sizeof text);
  return text;
}

TEST_F(Library, MalformedLinesAreRefusedAndNothingElseIsLost) {
  const std::vector<short> clean = Synthesize(kWord);
  ASSERT_EQ(clean.size(), Samples(699));
  // In turn: no duration, a position without a pitch, a word in place of a number, and a position
  // past 100.
  const char* const bad_lines[] = {"o\r\n", "o 78 50\r\n", "m sessenta\r\n", "e 110 180 136\r\n"};
  for (const char* bad : bad_lines) {
    // Line by line, as the engine sends them, with the bad line in the middle of the word.
    std::vector<short> got;
    std::string lines = kWord;
    for (std::size_t start = 0, end; (end = lines.find('\n', start)) != std::string::npos; start = end + 1) {
      std::string line = lines.substr(start, end - start) + "\r\n";
      EXPECT_GE(write_MBR(line.data()), 0) << line;
      // The line at offset 30 has just been written, so the bad one falls between m and e.
      if (start == 30) {
        std::string copy = bad;
        EXPECT_EQ(write_MBR(copy.data()), MBR_ERROR_LINE) << bad;
        EXPECT_EQ(lastError_MBR(), MBR_ERROR_LINE);
      }
      // Reading after each line collects the samples in pieces; joined, they must equal those read
      // in one go after a flush.
      std::vector<short> part = ReadAll();
      got.insert(got.end(), part.begin(), part.end());
    }
    EXPECT_EQ(flush_MBR(), 0);
    std::vector<short> rest = ReadAll();
    got.insert(got.end(), rest.begin(), rest.end());
    EXPECT_EQ(got, clean) << bad;
  }
  // Several lines in one call: the bad one is reported, the others are read.
  std::string lines = std::string(kWord).insert(30, "m 60 50\n");
  EXPECT_EQ(write_MBR(lines.data()), MBR_ERROR_LINE);
  EXPECT_EQ(flush_MBR(), 0);
  EXPECT_EQ(ReadAll(), clean);
}

TEST_F(Library, CommentsAndBlankLinesChangeNothing) {
  const std::vector<short> clean = Synthesize(kWord);
  // The first text has comments and blank lines at the start and between o and m, the second has
  // comments behind the data, once with no space before the semicolon.
  EXPECT_EQ(Synthesize(";\n;comeu\n" + std::string(kWord).insert(30, "\n  \t\n; a comment\n")), clean);
  EXPECT_EQ(Synthesize("_ 120 50 128 ; pause\nk 68 50 128\no 78;\nm 60\ne 110 80 136\nw 63 50 128\n_ 200 50 120\n"),
            clean);
}

// Stretched noise is read from scattered places; the choice must not depend on where in the
// stream the utterance lies.
TEST_F(Library, TheSameLinesGiveTheSameSamples) {
  const char* stretched = "_ 100 50 120\ns 300 50 120\na 200 50 120\nx 250 50 110\nf 200\n_ 100 50 100\n";
  const std::vector<short> first = Synthesize(stretched);
  Synthesize(kWord);
  // With the word before it, this moves the start of the repeat by about 732 ms; 33.3 ms is 532.8
  // samples, not a whole number.
  Synthesize("a 33.3 50 140\n");
  EXPECT_EQ(Synthesize(stretched), first);
}

TEST_F(Library, SilenceIsSilent) {
  EXPECT_EQ(Synthesize("_ 300\n"), std::vector<short>(Samples(300), 0));
  // Inside a long pause, beyond the sounds fading into and out of it.
  std::vector<short> s = Synthesize("_ 100 50 120\na 200 50 120\n_ 400\na 200 50 120\n_ 100\n");
  // The long pause lies from 300 to 700 ms; leaving out 50 ms at each end gives the stretch
  // checked below.
  ASSERT_EQ(s.size(), Samples(1000));
  for (std::size_t i = Samples(350); i < Samples(650); ++i) ASSERT_EQ(s[i], 0) << i;
}

TEST_F(Library, FlushMakesTheRestReadable) {
  std::string lines = kWord;
  ASSERT_GE(write_MBR(lines.data()), 0);
  // The last phone waits for the one after it.
  std::size_t before = ReadAll().size();
  // The closing pause of 200 ms is still held back, so less than the 499 ms before it (7984
  // samples) can be read.
  EXPECT_LT(before, Samples(699 - 200));
  EXPECT_EQ(flush_MBR(), 0);
  EXPECT_EQ(before + ReadAll().size(), Samples(699));
  // A "#" line does the same, and flushing also reads a last line without its line feed.
  const std::vector<short> clean = Synthesize(kWord);
  std::string with_mark = std::string(kWord) + "#\n";
  ASSERT_GE(write_MBR(with_mark.data()), 0);
  EXPECT_EQ(ReadAll(), clean);
  std::string unfinished = std::string(kWord).substr(0, std::strlen(kWord) - 1);
  ASSERT_GE(write_MBR(unfinished.data()), 0);
  EXPECT_EQ(flush_MBR(), 0);
  EXPECT_EQ(ReadAll(), clean);
}

TEST_F(Library, MissingDiphonesFailOrAreBridged) {
  const std::string with_unknown = std::string(kWord).insert(30, "zz 50\n");
  std::string lines = with_unknown;
  EXPECT_EQ(write_MBR(lines.data()), MBR_ERROR_DIPHONE);
  EXPECT_EQ(lastError_MBR(), MBR_ERROR_DIPHONE);
  EXPECT_NE(LastErrorText().find("zz"), std::string::npos) << LastErrorText();
  EXPECT_EQ(flush_MBR(), 0);
  // Read before Synthesize runs in the comparison, or these samples would come out together with
  // its own.
  const std::vector<short> kept = ReadAll();
  EXPECT_EQ(kept, Synthesize(kWord));  // the phone is left out, the rest is kept

  // The value -63 reads back as 1, so the setting acts as a switch. With it on, zz keeps its 50 ms
  // and the word lasts 749 ms, or 11984 samples.
  setNoError_MBR(-63);
  EXPECT_EQ(getNoError_MBR(), 1);
  std::vector<short> bridged = Synthesize(with_unknown);
  EXPECT_EQ(bridged.size(), Samples(699 + 50));
}

TEST_F(Library, ResetDropsWhatIsPending) {
  const std::vector<short> clean = Synthesize(kWord);
  // The trailing "a 100" has no line feed, so an unfinished line is pending besides the unread
  // samples and the last phone. A flush would read that line, which is why one follows the reset.
  std::string lines = std::string(kWord) + "a 100";
  ASSERT_GE(write_MBR(lines.data()), 0);
  EXPECT_EQ(reset_MBR(), 0);
  EXPECT_EQ(ReadAll(), std::vector<short>{});
  EXPECT_EQ(flush_MBR(), 0);
  EXPECT_EQ(ReadAll(), std::vector<short>{});
  EXPECT_EQ(Synthesize(kWord), clean);
}

TEST_F(Library, ReadsInEveryEncoding) {
  const std::vector<short> clean = Synthesize(kWord);
  const std::pair<AudioType, std::uint8_t (*)(std::int16_t)> types[] = {
      {LIN8, mbrola::ToLinear8}, {ULAW, mbrola::ToMuLaw}, {ALAW, mbrola::ToALaw}};
  for (const auto& [type, code] : types) {
    std::string lines = kWord;
    ASSERT_GE(write_MBR(lines.data()), 0);
    ASSERT_EQ(flush_MBR(), 0);
    // Ten bytes more than there are samples, so that the return value shows how many were
    // available and not how many were asked for.
    std::vector<char> bytes(clean.size() + 10);
    ASSERT_EQ(readtype_MBR(bytes.data(), int(bytes.size()), type), int(clean.size()));
    for (std::size_t i = 0; i < clean.size(); ++i) ASSERT_EQ(std::uint8_t(bytes[i]), code(clean[i])) << i;
  }
  std::string lines = kWord;
  ASSERT_GE(write_MBR(lines.data()), 0);
  ASSERT_EQ(flush_MBR(), 0);
  std::vector<short> samples(clean.size());
  // The count is in samples, not bytes: LIN16 fills two bytes for each, so the buffer is twice as
  // long as the number passed.
  EXPECT_EQ(readtype_MBR(reinterpret_cast<char*>(samples.data()), int(samples.size()), LIN16), int(clean.size()));
  EXPECT_EQ(samples, clean);
  char byte;
  EXPECT_EQ(readtype_MBR(&byte, 1, AudioType(7)), MBR_ERROR_ARGUMENT);
}

TEST(SampleCoding, TelephoneCodesOfKnownValues) {
  struct Case {
    std::int16_t sample;
    std::uint8_t linear8, mu, a;
  };
  // The linear code is the sample divided by 256, rounded down, plus 128: 1000 gives 3 + 128 =
  // 0x83 and -1000 gives -4 + 128 = 0x7C. In both telephone codes the top bit carries the sign, so
  // 0xCE and 0x4E differ by 0x80 alone.
  const Case cases[] = {
      {0, 0x80, 0xFF, 0xD5},       {32767, 0xFF, 0x80, 0xAA},  {-32768, 0x00, 0x00, 0x2A},
      {1000, 0x83, 0xCE, 0xFA},    {-1000, 0x7C, 0x4E, 0x7A},  {-1, 0x7F, 0x7E, 0x55},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mbrola::ToLinear8(c.sample), c.linear8) << c.sample;
    EXPECT_EQ(mbrola::ToMuLaw(c.sample), c.mu) << c.sample;
    EXPECT_EQ(mbrola::ToALaw(c.sample), c.a) << c.sample;
  }
}

TEST_F(Library, RateAndVolume) {
  const std::vector<short> clean = Synthesize(kWord);
  setFreq_MBR(32000);
  EXPECT_EQ(getFreq_MBR(), 32000);
  EXPECT_EQ(Synthesize(kWord).size(), 2 * Samples(699));
  // Zero goes back to the voice's own rate; without it the quiet samples below would be twice as
  // many as the clean ones.
  setFreq_MBR(0);
  EXPECT_EQ(getFreq_MBR(), 16000);

  setVolumeRatio_MBR(0.5f);
  EXPECT_EQ(getVolumeRatio_MBR(), 0.5f);
  std::vector<short> quiet = Synthesize(kWord);
  ASSERT_EQ(quiet.size(), clean.size());
  // Halving may round: 101 can become 50 or 51, and doubling that misses by 1. The limit of 2
  // allows an error of one step in the halved sample.
  for (std::size_t i = 0; i < clean.size(); ++i) ASSERT_LE(std::abs(2 * quiet[i] - clean[i]), 2) << i;
}

TEST_F(Library, RenamedAndClonedPhonemes) {
  const std::vector<short> clean = Synthesize(kWord);
  // Both lists hold pairs of an existing name and a new one. Renaming takes the old name away, so
  // "o 78" fails below, while cloning keeps both, so E0 and e give the same samples.
  std::string voice = mbrola_test::VoicePath(), rename = "o O0 k K0", clone = "e E0";
  ASSERT_EQ(init_rename_MBR(voice.data(), rename.data(), clone.data()), 0);
  EXPECT_EQ(Synthesize("_ 120 50 128\nK0 68 50 128\nO0 78\nm 60\nE0 110 80 136\nw 63 50 128\n_ 200 50 120\n"),
            clean);
  EXPECT_EQ(Synthesize("_ 120 50 128\nK0 68 50 128\nO0 78\nm 60\ne 110 80 136\nw 63 50 128\n_ 200 50 120\n"),
            clean);
  std::string old_name = "o 78\n";
  EXPECT_EQ(write_MBR(old_name.data()), MBR_ERROR_DIPHONE);
  std::string odd = "o";
  EXPECT_EQ(init_rename_MBR(voice.data(), odd.data(), nullptr), MBR_ERROR_ARGUMENT);
}

// A phone source handing over the phones of kWord.
struct TPhoneList {
  // Made and closed by the test; NextPhone lends them out.
  std::vector<Phone*> phones;
  std::size_t next = 0;
  int resets = 0;
};

// Hands over one phone a call, then PHO_EOF however often it is asked, since next is not put back.
StatePhone NextPhone(Parser* self, Phone** phone) {
  auto* list = static_cast<TPhoneList*>(self->data);
  if (list->next == list->phones.size()) return PHO_EOF;
  *phone = list->phones[list->next++];
  return PHO_OK;
}

// Counts the call and leaves next alone, so a reset does not start the list over.
void ResetList(Parser* self) { static_cast<TPhoneList*>(self->data)->resets++; }

TEST_F(Library, PhonesFromAnInstalledSource) {
  const std::vector<short> clean = Synthesize(kWord);
  struct PhoneLine {
    const char* name;
    float duration;
    std::vector<std::pair<float, float>> pitch;
  };
  const PhoneLine lines[] = {{"_", 120, {{50, 128}}}, {"k", 68, {{50, 128}}}, {"o", 78, {}}, {"m", 60, {}},
                        {"e", 110, {{80, 136}}}, {"w", 63, {{50, 128}}}, {"_", 200, {{50, 120}}}};
  TPhoneList list;
  for (const PhoneLine& line : lines) {
    std::string name = line.name;
    Phone* phone = init_Phone(name.data(), line.duration);
    appendf0_Phone(phone, 10, 300);  // taken away again below
    reset_Phone(phone);
    for (auto [position, hertz] : line.pitch) appendf0_Phone(phone, position, hertz);
    list.phones.push_back(phone);
  }
  Parser parser{NextPhone, ResetList, nullptr, &list};
  // From here the phones come from the list, fetched by the flush, and text is refused. As parser
  // and list are locals, the source must be taken out again before the function ends.
  setParser_MBR(&parser);
  std::string text = "a 100\n";
  EXPECT_EQ(write_MBR(text.data()), MBR_ERROR_PARSER);
  EXPECT_EQ(flush_MBR(), 0);
  EXPECT_EQ(ReadAll(), clean);
  EXPECT_EQ(reset_MBR(), 0);
  // The one call comes from reset_MBR; installing the source and flushing made none.
  EXPECT_EQ(list.resets, 1);
  setParser_MBR(nullptr);
  EXPECT_EQ(Synthesize(kWord), clean);
  for (Phone* phone : list.phones) close_Phone(phone);
}

TEST_F(Library, DescribesItself) {
  char text[100];
  ASSERT_GT(getDatabaseInfo_MBR(text, sizeof text, 0), 0);
  EXPECT_NE(std::string(text).find("br4"), std::string::npos) << text;
  ASSERT_GT(getDatabaseInfo_MBR(text, sizeof text, 1), 0);
  EXPECT_NE(std::string(text).find("16000 Hz"), std::string::npos) << text;
  EXPECT_LT(getDatabaseInfo_MBR(text, sizeof text, 40), 0);
  // Texts are cut to the buffer and still say how long they are.
  char small[4];
  int length = getDatabaseInfo_MBR(small, sizeof small, 0);
  EXPECT_GT(length, 3);
  EXPECT_EQ(std::string(small), "br4");
  getVersion_MBR(text, sizeof text);
  EXPECT_NE(std::string(text), "");
}

TEST(LibraryStart, RefusesMissingAndDamagedVoices) {
  const fs::path folder = fs::path(testing::TempDir()) / "mbrola-voices";
  fs::create_directories(folder);
  std::ifstream in(mbrola_test::VoicePath(), std::ios::binary);
  const std::string whole{std::istreambuf_iterator<char>(in), {}};
  // Keeps the bytes changed below, up to offset 52 + 36 + 29 = 117, inside the file.
  ASSERT_GT(whole.size(), 1000u);
  std::string bad_magic = whole, short_file = whole.substr(0, whole.size() / 2), bad_unit = whole;
  bad_magic[0] = 'X';
  bad_unit[52 + 36 + 28] = char(0xFF);  // the second unit's first cut point far beyond its samples
  bad_unit[52 + 36 + 29] = char(0xFF);
  const std::pair<const char*, std::string> voices[] = {
      {"empty", ""}, {"bad-magic", bad_magic}, {"short", short_file}, {"bad-unit", bad_unit}};
  for (const auto& [name, bytes] : voices) {
    std::string path = (folder / name).string();
    // The temporary stream ends with the statement, which writes the file out before init_MBR
    // opens it.
    std::ofstream(path, std::ios::binary) << bytes;
    EXPECT_EQ(init_MBR(path.data()), MBR_ERROR_DATABASE) << name;
    EXPECT_EQ(lastError_MBR(), MBR_ERROR_DATABASE);
  }
  std::string missing = (folder / "missing").string();
  EXPECT_EQ(init_MBR(missing.data()), MBR_ERROR_DATABASE);
  short buffer[10];
  std::string line = "a 100\n";
  // The failed openings leave no voice, so even a well-formed line is refused, as are flushing and
  // reading.
  EXPECT_EQ(write_MBR(line.data()), MBR_ERROR_NO_VOICE);
  EXPECT_EQ(flush_MBR(), MBR_ERROR_NO_VOICE);
  EXPECT_EQ(read_MBR(buffer, 10), MBR_ERROR_NO_VOICE);
  close_MBR();
}

}  // namespace
