// Keypad tones: which recordings sound for a text, the pause of a comma, and Ctrl+\ in a field.
#include "speech/dial_tones.h"

#include "editor_fixture.h"
#include "speech/editor.h"

namespace editor_test {
namespace {

using Heard = std::vector<std::string>;

TEST_F(EditorTest, DialTonesOfDigitsHashAndStar) {
  const struct {
    const char* text;
    Heard heard;
  } cases[] = {
      {"12,3", {"dtmf_1", "dtmf_2", "dtmf_3"}},
      {"*#", {"dtmf_X", "dtmf_#"}},
      {"tel. 0-9 ramal", {"dtmf_0", "dtmf_9"}},
      {"sem numeros", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::size_t before = Sounds().size();
    speech::PlayDialTones(c.text);
    const Heard heard = Sounds();
    EXPECT_EQ(Heard(heard.begin() + before, heard.end()), c.heard);
  }
}

// A comma waits one second; the tones keep their pitch even when everything else plays fast.
TEST_F(EditorTest, DialTonesPauseAtACommaAndAreNotSpedUp) {
  sound::FastPlayback = true;
  const auto start = platform::Clock::now();
  speech::PlayDialTones("1,2");
  EXPECT_GE(platform::Clock::now() - start, std::chrono::milliseconds(1000));
  EXPECT_TRUE(sound::FastPlayback);
  sound::FastPlayback = false;
  EXPECT_EQ(Logged("open "), std::vector<std::string>{"11025 8 1"});
}

TEST_F(EditorTest, CtrlBackslashDialsTheField) {
  std::string text = "ramal 42";
  Type({Code(28), Code(13)});
  EXPECT_EQ(speech::EditField(text, 1, 12, 20, 40), 13);
  EXPECT_EQ(Sounds(), (Heard{"dtmf_4", "dtmf_2"}));
  EXPECT_EQ(text, "ramal 42");
}

}  // namespace
}  // namespace editor_test
