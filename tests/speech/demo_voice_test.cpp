// Speaks one Portuguese paragraph with the built-in voice generated at build time and leaves the
// sound in <build>/demonstracao_voz.wav for a person to listen to.
#include <cmath>

#include "tests/sound/capture_fixture.h"
#include "speech/speak.h"
#include "speech/startup.h"

namespace speech_test {

using namespace sound_test;  // the capture fixture the speech tests build on
namespace {

class DemoVoice : public CaptureTest {};

TEST_F(DemoVoice, ParagraphSpokenByTheBuiltInVoiceIsWrittenToTheBuildFolder) {
  const fs::path data = fs::path(LIVRAUD_BINARY_DIR) / "share" / "audira" / "som";
  ASSERT_TRUE(fs::exists(data / "difones" / "DIFONES2.IND")) << "voice data not generated";
  StartCapture();
  std::ofstream(dir_ / "config" / "Audira.ini", std::ios::app)
      << "dirLetras=" << (data / "letras").string() << "\nDIRDIFONES=" << (data / "difones").string()
      << "\n";
  speech::SpeechModuleStart();
  speech::SpeechStart(3, (data / "livraud").string());
  // Windows-1252: "Bem-vindo ao conversor de livros falados. O arquivo tem 25 capítulos e
  // 312 páginas; a conversão leva poucos segundos. Você pode ouvir o texto, página por página."
  speech::SpeakText(
      "Bem-vindo ao conversor de livros falados. O arquivo tem 25 cap\xEDtulos e 312 p\xE1ginas; "
      "a convers\xE3o leva poucos segundos. Voc\xEA pode ouvir o texto, p\xE1gina por p\xE1gina.");
  speech::SpeechStop();
  sound::WaveModuleEnd();

  std::vector<std::uint8_t> samples = Captured();
  double seconds = samples.size() / 11025.0;
  EXPECT_GT(seconds, 4.0);
  EXPECT_LT(seconds, 30.0);
  double energy = 0;
  for (std::uint8_t s : samples) energy += (s - 128.0) * (s - 128.0);
  EXPECT_GT(std::sqrt(energy / samples.size()), 5.0);  // speech, not silence
  EXPECT_GT(Logged("note unit ").size(), 40u);
  EXPECT_EQ(Logged("note number "), (std::vector<std::string>{"25", "312"}));
  fs::copy_file(capture_, fs::path(LIVRAUD_BINARY_DIR) / "demonstracao_voz.wav",
                fs::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace speech_test
