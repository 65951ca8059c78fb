// The message catalogue and the spoken messages.
#include <gtest/gtest.h>

#include <set>

#include "tests/sound/capture_fixture.h"
#include "book/lvmsg.h"
#include "speech/state.h"

namespace {

namespace fs = std::filesystem;

TEST(MessageCatalogue, TextsOfTheKeys) {
  // The texts are single-byte Windows-1252. Some literals are cut in two after an escape, as in
  // `\xF4" "de`, because a hex escape would otherwise swallow the letters d and e as further
  // digits.
  struct TCase {
    const char* key;
    const char* text;
  } cases[] = {
      {"LIVRAUD", "LIVRAUD - Vers\xE3o "},
      {"LVFIM", "Fim do LIVRAUD"},
      {"LVQOPCAO", "Selecione a op\xE7\xE3o com as setas:"},
      {"LVQNEPUB", "Informe o nome do livro:"},
      {"LVNLIVRO", "Livro: "},
      {"LVNENCON", "Pasta vazia ou nenhum arquivo selecionado."},
      {"LVCONFIR", "Confirma o fim do Livraud? "},
      {"LVNAO", "N\xE3o"},
      {"LVSIM", "Sim"},
      {"LVNLVTXT", "Informe o nome do arquivo de texto a salvar: "},
      {"LVPROCES", "Extraindo arquivo EPUB  "},
      {"LVERRODC", "Descompactador n\xE3o p\xF4" "de ser executado."},
      {"LVFPROCE", "Fim da extra\xE7\xE3o"},
      {"LVERRORN", "Nome de arquivo inv\xE1lido."},
      {"LVERRORE", "Tipo de arquivo n\xE3o suportado."},
      {"LVERRORC", "Erro ao copiar dados do arquivo."},
      {"LVERRORZ", "Erro na extra\xE7\xE3o do arquivo"},
      {"LVSAIDAD", "Ser\xE1 salvo no diret\xF3rio atual."},
      {"LVSAIDAP", "Ser\xE1 salvo na pasta do livro: "},
      {"LVIMAGTB", "Extrai imagens tamb\xE9m? "},
      {"LVEXTIMG", "Extraindo as imagens."},
      {"LVERRIMG", "Diret\xF3rio de imagens n\xE3o p\xF4" "de ser criado"},
      {"LVLOCALS", "Livro salvo em: "},
      {"LVTEXTAR", "Voltando para o Textar"},
      {"LVERRNCP", "Nenhum cap\xED" "tulo do livro p\xF4" "de ser aberto: nada foi gravado."},
      {"lvfim", "--> Mensagem inv\xE1lida: lvfim"},
      {"", "--> Mensagem inv\xE1lida: "},
  };
  // Keys match by exact case: `lvfim` is unknown although `LVFIM` exists. An unknown key, the
  // empty one included, gives an error text that ends with the key itself.
  for (const auto& c : cases) EXPECT_EQ(book::MessageText(c.key), c.text) << c.key;
}

TEST(MessageCatalogue, EveryKeyIsUniqueAndHasText) {
  std::set<std::string> keys;
  for (const book::TMessage& m : book::MessageCatalogue()) {
    // The insertion reports false for a key already in the set, so a duplicate is named here; the
    // lookup below could return just one of the two texts.
    EXPECT_TRUE(keys.insert(m.Key).second) << m.Key;
    EXPECT_NE(std::string(m.Text), "") << m.Key;
    EXPECT_EQ(book::MessageText(m.Key), m.Text);
  }
}

class SpokenMessageTest : public sound_test::CaptureTest {
 protected:
  void SetUp() override {
    StartCapture();
    console::InitConsole();
    // The folder needs its final slash, because the prompt's file name is appended to it directly.
    speech::PromptFolder = (dir_ / "prompts").string() + "/";
    fs::create_directories(dir_ / "prompts");
  }
};

TEST_F(SpokenMessageTest, WritesTextAndLineEndsThenPlaysTheRecordedPrompt) {
  sound_test::WriteFile(dir_ / "prompts" / "LVPROCES.wav", sound_test::WaveBytes({128, 130, 128}));
  console::MoveCursor(1, 10);
  book::SpeakMessage("LVPROCES", 2);
  // The text has 24 characters, its two trailing spaces included; the 25th is a blank cell of the
  // screen.
  EXPECT_EQ(console::ScreenRowText(10).substr(0, 25), "Extraindo arquivo EPUB   ");
  EXPECT_EQ(console::CursorRow(), 12);
  EXPECT_EQ(console::CursorColumn(), 1);
  // The comparison covers the whole list of notes, so it also shows that nothing was synthesized
  // beside the recorded prompt.
  EXPECT_EQ(Logged("note "), (std::vector<std::string>{"file " + speech::PromptFolder + "LVPROCES.wav"}));
}

TEST_F(SpokenMessageTest, WithoutPromptTheTextIsSynthesizedAndTheCursorStaysOnTheLine) {
  console::MoveCursor(1, 10);
  book::SpeakMessage("LVNLIVRO", 0);
  EXPECT_EQ(console::CursorRow(), 10);
  // `Livro: ` takes seven cells from column 1, and with zero line ends the cursor stays right
  // behind it, ready for an answer. The synthesizer gets the text without its colon.
  EXPECT_EQ(console::CursorColumn(), 8);
  const auto notes = Logged("note synth");
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes[0], " Livro");
}

TEST_F(SpokenMessageTest, AKeyPressEndsTheWaitAndStaysQueued) {
  // 128 is the silent level of 8-bit samples; the length gives the prompt time to be interrupted.
  sound_test::WriteFile(dir_ / "prompts" / "LVFIM.wav",
                         sound_test::WaveBytes(std::vector<std::uint8_t>(200000, 128)));
  // The key is queued before the message starts, so the wait must notice it without taking it out
  // of the queue.
  console::PushKey('x');
  book::SpeakMessage("LVFIM", 1);
  ASSERT_TRUE(console::KeyWaiting());
  EXPECT_EQ(console::GetKey(), 'x');
}

TEST_F(SpokenMessageTest, ClearFromRowKeepsTheTwoBottomRows) {
  // Row 25 gets a text of its own, so a clearing that scrolled the screen would show up as a
  // change in the two bottom rows.
  for (int row = 1; row <= 25; ++row) {
    console::MoveCursor(1, row);
    console::ConsoleWrite(row == 25 ? "ultima" : "linha");
  }
  book::ClearFromRow(10);
  EXPECT_EQ(console::ScreenRowText(9).substr(0, 5), "linha");
  for (int row = 10; row <= 23; ++row) EXPECT_EQ(console::ScreenRowText(row), std::string(80, ' ')) << row;
  EXPECT_EQ(console::ScreenRowText(24).substr(0, 5), "linha");
  EXPECT_EQ(console::ScreenRowText(25).substr(0, 6), "ultima");
  EXPECT_EQ(console::CursorRow(), 10);
  EXPECT_EQ(console::CursorColumn(), 1);
}

}  // namespace
