/*
 * Sorts the program's arguments into options and parameters in one pass from left to right. Help,
 * version and refused options print their message at once and return with Answered set, leaving
 * later arguments unread; the talking-book options only record a choice and let the pass go on.
 * Since the known options are compared first, the test for a leading '-' catches just the unknown
 * ones, and what remains becomes a parameter in the order given.
 */
#include "book/command_line.h"

#include <cstdio>
#include <filesystem>

#include "platform/paths.h"
#include "talking/talking_forms.h"

namespace book {

namespace {

// This text is the format string of a printf call: its single %s receives the path from
// ExampleSettingsPath, and a literal percent sign added here would have to be written as %%.
constexpr const char* kUsage = R"(Uso: livraud [LIVRO.epub [SAIDA.txt]]
     livraud --falado [--formatos LISTA] LIVRO.epub [SAIDA.txt]
     livraud [-h | --help | --version]

Converte um livro EPUB em um arquivo de texto simples, falando cada pergunta e
cada aviso.

  livraud                       execução interativa: escolha o livro na lista
                                falada dos arquivos .epub da pasta atual,
                                responda se as imagens também são copiadas e
                                informe o nome do arquivo de texto
  livraud LIVRO.epub            pergunta só o nome do arquivo de texto (Enter:
                                o nome do livro com .txt, na pasta do livro);
                                sem terminal, a resposta vem da entrada padrão
  livraud LIVRO.epub SAIDA.txt  converte sem perguntar nada, também em scripts

Opções:
  --falado       gera também o livro falado (DAISY 2.02, texto e áudio MP3) na
                 pasta SAIDA_falado ao lado do arquivo de texto
  --formatos LISTA
                 gera também o livro falado nos formatos da lista, separados por
                 vírgulas: DAISY (a pasta SAIDA_falado), EPUB3 (o livro com
                 texto e voz sincronizados, SAIDA_falado.epub), M4B (o
                 audiolivro SAIDA_falado.m4b, com um capítulo por seção); vale
                 mais que FORMATOSFALADO da seção [LIVRAUD] (padrão: DAISY)
  -h, --help     mostra esta ajuda e sai
  --version      mostra a versão e sai
  --             fim das opções: o que vem depois é o livro e a saída, mesmo
                 que comece por '-'

Código de saída:
  0  livro convertido, ou execução encerrada pelo usuário
  1  a conversão falhou
  2  nome de saída recusado (não termina em .txt) ou opção desconhecida

Configurações: Audira.ini em $XDG_CONFIG_HOME/audira (normalmente
~/.config/audira); sem ele, vale /etc/audira/Audira.ini.
Exemplo comentado: %s

Saída de som, na seção [TRADUTOR]:
  SAIDADEAUDIO=                 o dispositivo ALSA "default"
  SAIDADEAUDIO=NOME             outra saída ALSA, pelo nome, ou uma placa de
                                som pelo nome (veja /proc/asound/cards)
  SAIDADEAUDIO=silencio         sem som
  SAIDADEAUDIO=arquivo:ARQ.wav  grava em ARQ.wav tudo o que seria ouvido

Sintetizador de voz: sem configuração fala a voz embutida. SAPI=S na seção
[TRADUTOR] liga um sintetizador, escolhido na seção [SERVFALA] por TIPOSAPI
(3 sintetizador próprio, 4 Speech Dispatcher, 54 eSpeak NG), com VOZ,
VELOCIDADE e TOM.

Mais informações: man livraud (com o pacote man-db instalado)
)";

// The commented example settings file, installed beside the programs' share folder.
std::string ExampleSettingsPath() {
  // Goes from the program's folder to its sibling: a program in /usr/bin gives
  // /usr/share/doc/livraud/Audira.ini.
  return (std::filesystem::path(platform::ProgramFolder()).parent_path() / "share" / "doc" /
          "livraud" / "Audira.ini")
      .string();
}

}  // namespace

TCommandLine ReadCommandLine(const std::vector<std::string>& arguments) {
  TCommandLine line;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--") {
      // The rest is copied unexamined, so a later "--help" or a second "--" is a parameter too;
      // when "--" comes last, the range is empty and nothing is added.
      line.Parameters.insert(line.Parameters.end(), arguments.begin() + i + 1, arguments.end());
      break;
    }
    if (argument == "--help" || argument == "-h") {
      std::printf(kUsage, ExampleSettingsPath().c_str());
      line.Answered = true;
      return line;
    }
    if (argument == "--falado") {
      line.TalkingBook = true;
      continue;
    }
    if (argument == "--formatos") {
      // The test for a following argument has to come first, since it keeps arguments[i + 1]
      // within the vector. Whatever follows is taken as the list, even when it looks like an
      // option.
      if (i + 1 == arguments.size() || !talking::ReadTalkingForms(arguments[i + 1])) {
        std::fprintf(stderr, "livraud: --formatos pede uma lista de formatos: DAISY, EPUB3, M4B ou uma lista "
                             "deles, como DAISY,EPUB3\n");
        line.Answered = true;
        line.ExitStatus = ExitBadOption;
        return line;
      }
      line.TalkingBook = true;
      // Moving i onto the list keeps the loop from taking it for the book. The text is stored as
      // typed, and a repeated --formatos replaces the earlier list.
      line.TalkingForms = arguments[++i];
      continue;
    }
    if (argument == "--version") {
      std::printf("livraud %s\n", LIVRAUD_VERSION);
      line.Answered = true;
      return line;
    }
    // The length test lets a lone "-" through as a parameter, and also keeps an empty argument
    // from being examined as an option.
    if (argument.size() > 1 && argument[0] == '-') {
      std::fprintf(stderr,
                   "livraud: opção desconhecida: %s\n"
                   "Para um livro cujo nome começa por '-', use: livraud -- %s\n"
                   "Veja: livraud --help\n",
                   argument.c_str(), argument.c_str());
      line.Answered = true;
      line.ExitStatus = ExitBadOption;
      return line;
    }
    line.Parameters.push_back(argument);
  }
  return line;
}

}  // namespace book
