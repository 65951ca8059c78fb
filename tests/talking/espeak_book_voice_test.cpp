#include "talking/espeak_book_voice.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/espeak_stream.h"
#include "sound/memory_sink.h"

namespace talking {
namespace {

std::vector<std::uint8_t> Spoken(TBookVoice& voice, const std::string& text, const std::string& language) {
  sound::TMemorySink sink;
  EXPECT_TRUE(voice.Speak({TPhraseKind::Text, text, language, true, {}}, sink)) << language;
  EXPECT_EQ(sink.Format.Rate, voice.Rate());
  return sink.Samples;
}

// A passage in another language is read by that language's voice, and the book's voice comes
// back for the next phrase; a language without a voice of its own is read by the book's voice.
TEST(EspeakBookVoice, PassagesInOtherLanguagesHaveTheirOwnVoice) {
  std::unique_ptr<TEspeakBookVoice> voice = TEspeakBookVoice::Open(1, 0);
  ASSERT_TRUE(voice);
  const std::string text = "The weather is fine today";
  const std::vector<std::uint8_t> portuguese = Spoken(*voice, text, "");
  const std::string book_voice = platform::EspeakStreamVoiceInUse();
  EXPECT_NE(book_voice.find("pt"), std::string::npos) << book_voice;

  struct Case {
    const char* Language;
    const char* VoiceHolds;  // in the identifier of the voice that read it
  } cases[] = {{"en", "en"}, {"en-GB", "en"}, {"es", "es"}, {"xx-yy", "pt"}, {"", "pt"}};
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> samples = Spoken(*voice, text, c.Language);
    const std::string used = platform::EspeakStreamVoiceInUse();
    EXPECT_NE(used.find(c.VoiceHolds), std::string::npos) << c.Language << ": " << used;
    // eSpeak NG's readings of one text by one voice differ by a few samples at most.
    const double difference = std::abs(static_cast<double>(samples.size()) - portuguese.size());
    EXPECT_EQ(difference < portuguese.size() / 100.0, std::string(c.VoiceHolds) == "pt")
        << c.Language << ": " << samples.size() << " bytes, " << portuguese.size() << " in Portuguese";
  }
}

TEST(EspeakBookVoice, TheSettingsRateSetsTheReadingsLength) {
  std::size_t slow = 0, fast = 0;
  for (auto [rate, length] : {std::pair{-5, &slow}, std::pair{5, &fast}}) {
    std::unique_ptr<TEspeakBookVoice> voice = TEspeakBookVoice::Open(1, rate);
    ASSERT_TRUE(voice);
    *length = Spoken(*voice, "O farol da ilha guarda quem chega pelo mar.", "").size();
  }
  EXPECT_GT(slow, fast * 3 / 2);
}

}  // namespace
}  // namespace talking
