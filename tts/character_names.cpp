/*
 * Gives the Portuguese words that speak a single Windows-1252 byte. Three UTF-8 tables cover
 * separate runs of byte values; the first call of CharacterName converts them into one table of
 * 256 strings, which later calls index directly.
 */
#include "tts/character_names.h"

#include <array>

#include "platform/cp1252.h"

namespace tts {
namespace {

// Names of 32-126, 161-191 and 192-220, in that order, written in UTF-8 here.
constexpr std::array<const char*, 95> kAsciiNames = {
    "espaço", "exclamação", "aspas", "sustenido", "cifrão", "porcento", "é comercial",
    "apóstrofo", "abre parênteses", "fecha parênteses", "asterisco", "mais", "vírgula", "traço",
    "ponto", "barra", "zéro", "um", "dois", "três", "quatro", "cinco", "seis", "séte", "oito",
    "nóve", "dois pontos", "ponto e vírgula", "menor que", "igual", "maior que", "interrogação",
    "arrôba", "a", "bê", " sê", " dê", "é", "éfe", "jê", "agá", "i", "jóta", "cá", "éle", "ême",
    "êne", "ó", "pê", "quê", "érre", "ésse", "tê", "u", "vê", "dábliu", "xis", "ípsilon", "zê",
    "abre colchete", "raiz", "fecha colchete", "circunflexo", "sublinhado", "crase", "a", "bê",
    " sê", " dê", "é", "éfe", "jê", "agá", "i", "jóta", "cá", "éle", "ême", "êne", "ó", "pê", "quê",
    "érre", "ésse", "tê", "u", "vê", "dábliu", "xis", "ípsilon", "zê", "abre chave",
    "barra vertical", "fecha chave", "til"};
// Position alone ties a name to its byte: entry i belongs to byte 161 + i, so "libras", at index
// 2, is byte 163. An entry added or dropped would shift every name after it.
constexpr std::array<const char*, 31> kSymbolNames = {
    "exclamação reversa", "centavos de dólar", "libras", "símbolo de moeda", "iene",
    "barra interrompida", "parágrafo", "trema", "copyright", "ordinal feminino", "Aspas esquerdas",
    "negação", "hífen", "Marca registrada", "mácron", "grau", "mais ou menos",
    "elevado ao quadrado", "elevado ao cubo", "acento agudo", "mi", "pi", "ponto no meio",
    "cedilha", "expoente um", "ordinal masculino", "aspas direitas", "um quarto", "um meio",
    "três quartos", "interrogação reversa"};
constexpr std::array<const char*, 29> kCapitalNames = {
    "A grave", "A agudo", "A circunflexo", "A com til", "A com trema", "A bola", "A É",
    "Cê cedilha", "É grave", "É agudo", "É circunflexo", "É com trema", "I grave", "I agudo",
    "I circunflexo", "I com trema", "Dê cortado", "N com til", "Ó grave", "Ó agudo",
    "Ó circunflexo", "Ó com til", "Ó tremado", "vezes", "Ó cortado", "U grave", "U agudo",
    "U circunflexo", "U com trema"};

}  // namespace

const std::string& CharacterName(char c) {
  // The names converted once to Windows-1252, indexed by byte value.
  static const std::array<std::string, 256> names = [] {
    // The strings start empty, and bytes no table covers, such as 127 to 160 and 223, stay so.
    std::array<std::string, 256> by_byte;
    for (size_t i = 0; i < kAsciiNames.size(); ++i) by_byte[32 + i] = platform::Utf8ToCp1252(kAsciiNames[i]);
    for (size_t i = 0; i < kSymbolNames.size(); ++i) by_byte[161 + i] = platform::Utf8ToCp1252(kSymbolNames[i]);
    for (size_t i = 0; i < kCapitalNames.size(); ++i)
      by_byte[192 + i] = platform::Utf8ToCp1252(kCapitalNames[i]);
    // Small accented letters sit 32 above their capitals: byte 231 takes the name of 199, "Cê
    // cedilha". This has to follow the loop over the capitals, whose entries it copies.
    for (int c = 224; c < 256; ++c) by_byte[c] = by_byte[c - 32];
    return by_byte;
  }();
  // The table is static, so the returned reference stays valid after the call.
  return names[static_cast<unsigned char>(c)];
}

}  // namespace tts
