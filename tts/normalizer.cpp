/*
 * Turns raw Windows-1252 text into words that can be spoken, in one pass from left to right.
 * NormalizeText picks a branch by the byte at the current position and hands digit runs to
 * ReadNumberAt and letter runs to ReadWordAt; both move the shared 1-based position past what they
 * consumed. The remaining bytes become punctuation, words or nothing. The abbreviation table is
 * module state, so LoadAbbreviations has to run before a text is normalized if its abbreviations
 * are to be expanded.
 */
#include "tts/normalizer.h"

#include <array>
#include <vector>

#include "platform/cp1252.h"
#include "platform/strings.h"
#include "tts/numbers.h"
#include "tts/text_file.h"

namespace tts {
namespace {

// The abbreviation table, in file order.
std::vector<TAbbreviation> Abbreviations;

// Bytes kept of an expansion; a longer one is cut off without failing the load.
constexpr size_t kMaxExpansion = 999;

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

// The names converted once to Windows-1252, indexed by byte value.
const std::array<std::string, 256> kNames = [] {
  // Bytes 0-31, 127-160, 221-223 and 253-255 end up without a name, so CharacterName returns an
  // empty string for them.
  std::array<std::string, 256> names;
  for (size_t i = 0; i < kAsciiNames.size(); ++i) names[32 + i] = platform::Utf8ToCp1252(kAsciiNames[i]);
  for (size_t i = 0; i < kSymbolNames.size(); ++i) names[161 + i] = platform::Utf8ToCp1252(kSymbolNames[i]);
  for (size_t i = 0; i < kCapitalNames.size(); ++i)
    names[192 + i] = platform::Utf8ToCp1252(kCapitalNames[i]);
  // Lower-case accented letters sit 32 above their capitals, so byte 227 takes "A com til" from
  // byte 195.
  for (int c = 224; c < 256; ++c) names[c] = names[c - 32];
  return names;
}();

using ByteClass = std::array<bool, 256>;

// Converts before marking, since an accented letter is several bytes in UTF-8 but a single slot in
// Windows-1252.
ByteClass MakeClass(const char* utf8Members) {
  ByteClass members{};
  for (char c : platform::Utf8ToCp1252(utf8Members)) members[static_cast<unsigned char>(c)] = true;
  return members;
}

const ByteClass kLetters = MakeClass(
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
    "ÀÁÂÃÇÉÊÌÍÑÓÔÕÙÚÜàáâãçéêìíñóôõùúü");
const ByteClass kConsonants = MakeClass("BCDFGHJKLMNPQRSTVWXYZbcdfghjklmnpqrstvwxyzÇçÑñ");
const ByteClass kKeptPunctuation = MakeClass(" !(),.:;?");
const std::string kComma = platform::Utf8ToCp1252("vírgula ");

// Where char is signed, an accented byte would give a negative index without the cast.
bool InClass(const ByteClass& members, char c) { return members[static_cast<unsigned char>(c)]; }

}  // namespace

bool IsLetter(char c) { return InClass(kLetters, c); }

// Clears the table first, so a file that cannot be opened leaves no abbreviations. A repeated key
// is stored again, but the lookup stops at the first one in the file.
bool LoadAbbreviations(const std::string& path) {
  Abbreviations.clear();
  std::vector<std::string> lines;
  if (!ReadTextLines(path, lines)) return false;
  for (const std::string& raw : lines) {
    const std::string_view line = platform::Trim(raw, platform::kBlankAndTab);
    if (line.empty() || line[0] == ';') continue;
    size_t equals = line.find('=');
    // Stored under an empty key, which no word of letters can match.
    if (equals == std::string::npos) {
      Abbreviations.push_back({"", std::string(line.substr(0, kMaxExpansion))});
      continue;
    }
    const std::string_view key = platform::Trim(line.substr(0, equals), platform::kBlankAndTab);
    const std::string_view expansion =
        platform::Trim(line.substr(equals + 1).substr(0, kMaxExpansion), platform::kBlankAndTab);
    Abbreviations.push_back({platform::UpperCase1252(key), std::string(expansion)});
  }
  return true;
}

// An entry with nothing after its '=' looks like an unknown word to the callers, which test the
// result for empty.
std::string LookupAbbreviation(const std::string& word) {
  std::string key = platform::UpperCase1252(word);
  for (const TAbbreviation& entry : Abbreviations)
    if (entry.Key == key) return entry.Expansion;
  return "";
}

std::string CharacterName(char c) { return kNames[static_cast<unsigned char>(c)]; }

// Leaves pos on the first byte after the word. A hyphen is taken only directly after a letter, so
// "bem-te-vi" is one word, while a second hyphen in a row ends it.
std::string ReadWordAt(const std::string& text, size_t& pos) {
  const size_t start = pos;
  bool allConsonants = true;
  while (pos <= text.size() && IsLetter(text[pos - 1])) {
    if (!InClass(kConsonants, text[pos - 1])) allConsonants = false;
    ++pos;
    if (pos <= text.size() && text[pos - 1] == '-') ++pos;
  }
  std::string word = text.substr(start - 1, pos - start);
  if (!allConsonants) return word;
  // With "DR" in the table, "Dr." must come back as "Dr" so that NormalizeText can look it up; the
  // spelled form would not match. "PT" without an entry goes on to become " pê tê".
  if (pos <= text.size() && text[pos - 1] == '.' && !LookupAbbreviation(word).empty()) return word;
  std::string spelled;
  for (char c : word) spelled += " " + CharacterName(c);
  return spelled;
}

std::string NormalizeText(const std::string& input) {
  // A text of one byte is replaced by its name, which is then normalized itself: "." gives
  // "ponto", not a bare mark.
  const std::string s = input.size() == 1 ? CharacterName(input[0]) : input;
  const size_t n = s.size();
  std::string out;
  out.reserve(n + n / 4);
  size_t pos = 1;
  // Positions outside the text read as '\0', so the branches can look ahead and behind without
  // bounds checks of their own.
  auto at = [&](size_t p) { return p >= 1 && p <= n ? s[p - 1] : '\0'; };
  while (pos <= n) {
    const char c = s[pos - 1];
    if (c == '-' && pos > 1 && at(pos - 1) == ' ' && at(pos + 1) == ' ') {
      out += ',';
      ++pos;
    } else if (c == '-' && pos < n && platform::IsAsciiDigit(at(pos + 1))) {
      out += "menos ";
      ++pos;
    } else if (platform::IsAsciiDigit(c)) {
      out += ' ' + ReadNumberAt(s, pos) + ' ';
      // ReadNumberAt has already absorbed dots that group thousands, so a mark left in front of a
      // digit is spoken: "3,14" gives "três vírgula quatorze" and "2.50" gives "dois ponto
      // cinqüenta".
      while (pos < n && (at(pos) == ',' || at(pos) == '.') && platform::IsAsciiDigit(at(pos + 1))) {
        out += at(pos) == ',' ? kComma : std::string("ponto ");
        ++pos;
        out += ReadNumberAt(s, pos) + ' ';
      }
    } else if (IsLetter(c)) {
      std::string word = ReadWordAt(s, pos);
      std::string expansion;
      // The blank after the dot is required for an expansion. Only the dot is skipped then; the
      // blank is copied on the next round.
      if (at(pos) == '.' && at(pos + 1) == ' ') expansion = LookupAbbreviation(word);
      if (!expansion.empty()) {
        out += expansion;
        ++pos;
      } else {
        out += word;
      }
    } else if (c == '.' && at(pos + 1) == '.' && at(pos + 2) == '.') {
      // Has to be tested before the single dot below, which would read the first dot of "..." as
      // "ponto".
      out += "... ";
      pos += 3;
    } else if (c == '.' && pos < n && at(pos + 1) != ' ') {
      out += " ponto ";
      ++pos;
    } else if (InClass(kKeptPunctuation, c)) {
      out += c;
      ++pos;
    } else if (c == '\t' || c == '\n' || c == '\r') {
      ++pos;
    } else {
      // Besides symbols, this takes accented letters outside kLetters, such as 'Ä', spoken as "A
      // com trema".
      out += ' ' + CharacterName(c) + ' ';
      ++pos;
    }
  }
  return out;
}

}  // namespace tts
