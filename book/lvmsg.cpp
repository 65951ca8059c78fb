/*
 * Holds the program's fixed Portuguese messages in one constant table and turns a key into screen
 * output and sound. SpeakMessage takes its wording from MessageText, so a key the table lacks
 * still gives a line to show and speak instead of failing. The table never changes while the
 * program runs; callers that list it see the same entries the lookup searches.
 */
#include "book/lvmsg.h"

#include <algorithm>
#include <array>

#include "console/console.h"
#include "speech/speak.h"
#include "speech/speak_control.h"
#include "speech/speak_sounds.h"

namespace book {

namespace {

// The split literals are needed: a hex escape takes in every hex digit after it, so "\xF4" joined
// to "de" would be read as one escape, \xF4de. The array size must match the entries; a size set
// too high leaves entries with a null Key, which the lookup would compare.
constexpr std::array<TMessage, 37> kCatalogue{{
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
    // Situations a damaged or hostile book can bring about.
    {"LVERRCNT", "O livro n\xE3o indica seu conte\xFA" "do: falta META-INF/container.xml ou o rootfile."},
    {"LVERRCAP", "Cap\xED" "tulo do livro n\xE3o p\xF4" "de ser aberto: "},
    {"LVERRHOS", "Livro recusado: cont\xE9m caminhos para fora da pasta ou links simb\xF3licos."},
    {"LVERRGRD", "Livro recusado: descompactado passaria do limite de tamanho permitido."},
    {"LVERRESP", "Livro recusado: n\xE3o h\xE1 espa\xE7o livre em disco para descompactar."},
    {"LVERRNZP", "O arquivo n\xE3o \xE9 um livro EPUB v\xE1lido: n\xE3o \xE9 um arquivo compactado."},
    {"LVERRTMP", "Pasta tempor\xE1ria n\xE3o p\xF4" "de ser criada."},
    {"LVERRGRV", "O arquivo de texto n\xE3o p\xF4" "de ser gravado."},
    {"LVERROPF", "O documento de pacote do livro n\xE3o p\xF4" "de ser lido: nada foi gravado."},
    {"LVERRVAZ", "O livro n\xE3o tem texto que possa ser lido: nada foi gravado."},
    {"LVERRNCP", "Nenhum cap\xED" "tulo do livro p\xF4" "de ser aberto: nada foi gravado."},
    // Parts of the system a feature needs and the program could not load.
    {"LVFALTAV", "A voz escolhida n\xE3o p\xF4" "de falar, fala a voz do Livraud. Falta "},
    {"LVFALTAI", "Letras sem grafia conhecida ficaram como ponto de interroga\xE7\xE3o. Falta a biblioteca ICU, pacote "},
}};

}  // namespace

// The span points at static storage, so it stays valid for the whole run.
std::span<const TMessage> MessageCatalogue() { return kCatalogue; }

std::string MessageText(const std::string& key) {
  // Keys match in exact case, and the first match wins, so a repeated key would hide the later
  // entry.
  auto found = std::find_if(kCatalogue.begin(), kCatalogue.end(),
                            [&](const TMessage& m) { return key == m.Key; });
  if (found != kCatalogue.end()) return found->Text;
  return "--> Mensagem inv\xE1lida: " + key;
}

void SpeakMessage(const std::string& key, int line_ends) {
  const std::string text = MessageText(key);
  // With -1 nothing is written, only sounded; with 0 the cursor stays behind the text, ready for
  // an answer; with 2 the text is followed by two line ends.
  if (line_ends >= 0) console::ConsoleWrite(text);
  for (int i = 0; i < line_ends; ++i) console::ConsoleWrite("\r\n");
  if (!key.empty() && speech::PromptExists(key))
    speech::PlayPrompt(key);
  else
    speech::SpeakText(text);
  // Ends early on a key press; the key stays queued for the next question.
  speech::WaitWhileSpeaking();
}

void ClearFromRow(int row) {
  const int last = console::TextWindow().Bottom;  // last row counted from 0
  // Rows count from 1 but Bottom from 0: on a 25-row window Bottom is 24, so rows up to 23 are
  // cleared and 24 and 25 stay.
  for (int r = row; r <= last - 1; ++r) {
    console::MoveCursor(1, r);
    console::ClearToLineEnd();
  }
  console::MoveCursor(1, row);
}

}  // namespace book
