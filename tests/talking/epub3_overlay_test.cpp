/*
 * Checks the two steps that lead from spoken phrases to a media overlay. OverlayPars folds the
 * clips of phrases without an element into neighbouring pars, and OverlayDocument writes the
 * resulting pars as SMIL with clip times in seconds. OverlayMilliseconds has to agree with those
 * written times, not with the raw sample counts.
 */
#include "talking/epub3_overlay.h"

#include <gtest/gtest.h>

namespace talking {
namespace {

// Phrases given as "section:begin-end:id", the pars expected the same way.
std::vector<TOverlayPar> Phrases(const std::vector<std::string>& written) {
  std::vector<TOverlayPar> phrases;
  for (const std::string& text : written) {
    TOverlayPar phrase;
    unsigned long section = 0, begin = 0, end = 0;
    char id[16] = "";
    // The width 15 leaves room for the terminator in id[16]. When nothing follows the last colon,
    // %s matches nothing and id stays empty, which is how a case writes a phrase without an
    // element.
    std::sscanf(text.c_str(), "%lu:%lu-%lu:%15s", &section, &begin, &end, id);
    phrase.Section = section;
    phrase.Clip = {begin, end};
    phrase.Id = id;
    phrases.push_back(phrase);
  }
  return phrases;
}

// The reverse of Phrases, so that results compare as short strings. It leaves out the phrase's
// kind, which these cases do not check.
std::vector<std::string> Written(const std::vector<TOverlayPar>& pars) {
  std::vector<std::string> written;
  for (const TOverlayPar& par : pars)
    written.push_back(std::to_string(par.Section) + ":" + std::to_string(par.Clip.Begin) + "-" +
                      std::to_string(par.Clip.End) + ":" + par.Id);
  return written;
}

TEST(OverlayPars, APhraseWithoutElementLendsItsClipBeforeElseAfterAndNoClipIsLeftOut) {
  struct Case {
    const char* Why;
    std::vector<std::string> Phrases, Pars;
  } cases[] = {
      {"every phrase has its element", {"0:0-10:a", "0:10-20:b"}, {"0:0-10:a", "0:10-20:b"}},
      {"to the phrase before it", {"0:0-10:a", "0:10-15:", "0:15-20:b", "0:20-30:"}, {"0:0-15:a", "0:15-30:b"}},
      {"at a file's start, to the one after", {"0:0-10:", "0:10-15:", "0:15-20:b"}, {"0:0-20:b"}},
      {"never across audio files", {"0:0-10:a", "1:0-5:", "1:5-9:d", "2:0-4:"}, {"0:0-10:a", "1:0-9:d", "2:0-4:d"}},
      {"a file without elements, at the next element", {"0:0-10:", "0:10-12:", "1:0-5:c"}, {"0:0-12:c", "1:0-5:c"}},
      {"files without elements, in order", {"0:0-10:a", "1:0-5:", "2:0-3:", "3:0-5:c"},
       {"0:0-10:a", "1:0-5:c", "2:0-3:c", "3:0-5:c"}},
      {"nothing to lend to", {"0:0-10:"}, {}},
  };
  // In the second case 0:10-15 has no id, so a grows from 0-10 to 0-15. Across files a clip cannot
  // be merged, so it becomes a par of its own that borrows an id, as 2:0-4 does with d.
  for (const Case& c : cases) EXPECT_EQ(Written(OverlayPars(Phrases(c.Phrases))), c.Pars) << c.Why;
}

TEST(OverlayDocument, ParsPointAtTheTextAndTheClipsAndAddUpToTheDuration) {
  // A par's Section is an index into this list: 0 picks s0001.mp3, two seconds long at 16 kHz, and
  // 1 picks s0002.mp3, one second long.
  std::vector<TSectionAudio> audio{{"s0001.mp3", 16000, 32000, {}}, {"s0002.mp3", 16000, 16000, {}}};
  std::vector<TOverlayPar> pars{{0, TPhraseKind::Heading, {0, 8001}, "f1"},
                                {0, TPhraseKind::Page, {8001, 32000}, "f2"},
                                {1, TPhraseKind::Text, {0, 16000}, "f3"}};
  const std::string smil = OverlayDocument("../Text/cap%201.xhtml", "", pars, audio);
  // The sequence as a whole refers to the element of its first par, f1.
  EXPECT_NE(smil.find("<seq id=\"seq1\" epub:textref=\"../Text/cap%201.xhtml#f1\">"), std::string::npos) << smil;
  EXPECT_NE(smil.find("<par id=\"par1\"><text src=\"../Text/cap%201.xhtml#f1\"/><audio src=\"s0001.mp3\" "
                      "clipBegin=\"0.000s\" clipEnd=\"0.500s\"/></par>"),
            std::string::npos)
      << smil;
  // Sample 8001 is written as 0.500s both as the end of the first clip and as the start of this
  // one, so rounding opens no gap between them. Only the page phrase carries an epub:type.
  EXPECT_NE(smil.find("<par id=\"par2\" epub:type=\"pagebreak\"><text src=\"../Text/cap%201.xhtml#f2\"/>"
                      "<audio src=\"s0001.mp3\" clipBegin=\"0.500s\" clipEnd=\"2.000s\"/></par>"),
            std::string::npos)
      << smil;
  EXPECT_NE(smil.find("<audio src=\"s0002.mp3\" clipBegin=\"0.000s\" clipEnd=\"1.000s\"/>"), std::string::npos) << smil;
  // 8001 samples are 500.06 ms: the sum is that of the times written, 0.5 + 1.5 + 1 s.
  EXPECT_EQ(OverlayMilliseconds(pars, audio), 3000u);
}

}  // namespace
}  // namespace talking
