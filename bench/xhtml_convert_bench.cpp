// Converting one large XHTML document to text, the work done per spine document.
//   xhtml_convert_bench generate FILE MEGABYTES [KIND]   writes a deterministic, book-like XHTML
//                                                 file; KIND: mixed (the default, some words
//                                                 outside Windows-1252), latin (none), one (a
//                                                 single one, a footnote's back arrow), devanagari
//                                                 (a book wholly in that script)
//   xhtml_convert_bench convert FILE              reads, decodes and converts it, text to stdout;
//                                                 prints the peak resident memory in kB to stderr
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>

#include "book/lvvars.h"
#include "book/xhtml_file.h"
#include "platform/read_file.h"

namespace {

// Words of running Portuguese text, in UTF-8, some with characters outside Windows-1252.
const char* const Words[] = {
    "que", "n\xC3\xA3o", "uma", "para", "com", "como", "mais", "ele", "ela", "tamb\xC3\xA9m",
    "cora\xC3\xA7\xC3\xA3o", "\xC3\xA0", "s\xC3\xB3", "ent\xC3\xA3o", "j\xC3\xA1", "at\xC3\xA9", "voc\xC3\xAA",
    "pa\xC3\xADs", "l\xC3\xA1", "caf\xC3\xA9", "ma\xC3\xA7\xC3\xA3", "est\xC3\xA1", "porque", "casa",
    "cidade", "noite", "manh\xC3\xA3", "olhos", "m\xC3\xA3os", "caminho", "depois", "sempre", "nunca",
    "\xE2\x80\x9C" "disse\xE2\x80\x9D", "\xE2\x80\x94", "ol\xC3\xA1,", "assim.", "tempo;", "dia", "vida",
    "mundo", "homem", "mulher", "crian\xC3\xA7" "a", "\xC3\xA1gua", "rio", "mar", "c\xC3\xA9u", "terra",
    "livro", "p\xC3\xA1gina", "palavra", "sil\xC3\xAAncio", "mem\xC3\xB3ria", "\xE2\x86\x92", "r\xC3\xA1pido",
    "devagar", "ningu\xC3\xA9m", "algu\xC3\xA9m", "tr\xC3\xAAs", "\xC3\xBAltimo", "her\xC3\xB3i", "p\xC3\xA3o",
};
// Taken from the array itself, so words can be added freely, but any change to the count shifts
// the draws and so changes each file generated from this table.
constexpr int WordCount = sizeof Words / sizeof Words[0];

// A linear congruential generator whose state starts from a fixed value. Generate makes a fresh
// one per run, so equal arguments give byte-for-byte equal files and timings can be compared. Next
// returns a number from 0 to bound - 1 and needs a bound above zero.
struct TRandom {
  std::uint64_t State = 0x2545F4914F6CDD1DULL;
  unsigned Next(unsigned bound) {
    State = State * 6364136223846793005ULL + 1442695040888963407ULL;
    // The low bits of a generator modulo 2^64 repeat after short cycles (the lowest one merely
    // alternates), so 33 of them are dropped before the remainder is taken; the 31 bits left fit
    // an unsigned.
    return static_cast<unsigned>((State >> 33) % bound);
  }
};

// Words of Hindi text, none of them in Windows-1252.
const char* const DevanagariWords[] = {
    "\xE0\xA4\x95\xE0\xA4\xBF",
    "\xE0\xA4\xB9\xE0\xA5\x88",
    "\xE0\xA4\xA8\xE0\xA4\xB9\xE0\xA5\x80\xE0\xA4\x82",
    "\xE0\xA4\x98\xE0\xA4\xB0",
    "\xE0\xA4\xAA\xE0\xA4\xBE\xE0\xA4\xA8\xE0\xA5\x80",
    "\xE0\xA4\xB0\xE0\xA4\xBE\xE0\xA4\xA4",
    "\xE0\xA4\xB8\xE0\xA4\xAE\xE0\xA5\x81\xE0\xA4\xA6\xE0\xA5\x8D\xE0\xA4\xB0",
    "\xE0\xA4\x95\xE0\xA4\xBF\xE0\xA4\xA4\xE0\xA4\xBE\xE0\xA4\xAC",
    "\xE0\xA4\xB6\xE0\xA4\xB9\xE0\xA4\xB0",
    "\xE0\xA4\xAE\xE0\xA5\x88\xE0\xA4\x82",
};
constexpr int DevanagariWordCount = sizeof DevanagariWords / sizeof DevanagariWords[0];

// One draws the same body words as Latin; its single special character comes from the note that
// Generate writes ahead of the sections.
enum class TKind { Mixed, Latin, One, Devanagari };

// The next word of running text of the kind; only the mixed kind keeps the arrow of Words.
const char* NextWord(TKind kind, TRandom& random) {
  if (kind == TKind::Devanagari) return DevanagariWords[random.Next(DevanagariWordCount)];
  const char* const word = Words[random.Next(WordCount)];
  // The arrow is replaced after the draw, not drawn again, so the kinds sharing Words use up
  // random numbers at the same pace and get the same sentences apart from this word.
  return kind != TKind::Mixed && std::string_view(word) == "\xE2\x86\x92" ? "casa" : word;
}

// Appends 6 to 19 items separated by blanks. Of 40 equally likely draws, 35 give a plain word,
// three a word inside an inline element and two a dash written as a character reference, once by
// name and once by number, so the converter meets tags and references amid running text.
void AppendSentence(std::string& out, TKind kind, TRandom& random) {
  int words = 6 + random.Next(14);
  for (int w = 0; w < words; ++w) {
    if (w) out += ' ';
    switch (random.Next(40)) {
      case 0: out += "<i>"; out += NextWord(kind, random); out += "</i>"; break;
      case 1: out += "<b>"; out += NextWord(kind, random); out += "</b>"; break;
      case 2: out += "&nbsp;&mdash;"; break;
      case 3: out += "<span class=\"enfase\">"; out += NextWord(kind, random); out += "</span>"; break;
      case 4: out += "&#8212;"; break;
      default: out += NextWord(kind, random);
    }
  }
  out += ". ";
}

const char* const DocumentStart =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE html>\n"
    "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"pt-BR\">\n<head>\n"
    "  <title>O Livro Grande</title>\n"
    "  <link href=\"../Styles/estilo.css\" rel=\"stylesheet\" type=\"text/css\"/>\n"
    "  <style type=\"text/css\">\n    p.texto { text-indent: 1em; }\n  </style>\n</head>\n<body>\n";
const char* const DocumentEnd = "</body>\n</html>\n";

// Builds one chapter of 30 to 59 paragraphs with 2 to 6 sentences each. The order of the Next
// calls is part of the file format in effect: adding, removing or moving one changes everything
// generated after it.
std::string Section(int number, TKind kind, TRandom& random) {
  std::string out = "  <h2 class=\"capitulo\"><a id=\"cap" + std::to_string(number) +
                    "\"></a>Cap\xC3\xADtulo " + std::to_string(number) + "</h2>\n";
  int paragraphs = 30 + random.Next(30);
  for (int p = 0; p < paragraphs; ++p) {
    out += "  <p class=\"texto\">";
    int sentences = 2 + random.Next(5);
    for (int s = 0; s < sentences; ++s) {
      AppendSentence(out, kind, random);
      // About a quarter of the sentences are followed by a line break and indentation inside the
      // paragraph, as in hand-wrapped source.
      if (random.Next(4) == 0) out += "\n    ";
    }
    out += "</p>\n";
    // The picture is numbered by its paragraph, which restarts at 0 in each section, so the same
    // image name can come back in later chapters.
    if (random.Next(25) == 0)
      out += "  <div class=\"figura\"><img src=\"../Images/fig" + std::to_string(p) +
             ".jpg\" alt=\"Figura " + std::to_string(p) + "\"/></div>\n";
    if (random.Next(30) == 0) out += "  <hr/>\n  <br />\n";
  }
  return out;
}

// Writes section after section, keeping just one in memory. The loop stops at the first section
// that reaches the target, so with 1 megabyte the sections total at least 1048576 bytes and exceed
// that by less than one section. The document's start, end and note are not counted.
int Generate(const char* path, long megabytes, TKind kind) {
  std::ofstream file(path, std::ios::binary);
  TRandom random;
  const std::uint64_t target = static_cast<std::uint64_t>(megabytes) << 20;
  std::uint64_t written = 0;
  file << DocumentStart;
  // Being outside the count and using no random numbers, this line is the sole difference between
  // a "one" file and a "latin" file of the same size argument.
  if (kind == TKind::One) file << "  <p>Nota.<a href=\"#n1\">\xE2\x86\xA9\xEF\xB8\x8E</a></p>\n";
  for (int number = 1; written < target; ++number) {
    std::string section = Section(number, kind, random);
    file << section;
    written += section.size();
  }
  file << DocumentEnd;
  // A stream's failure state persists, so this one test also catches a failed open or an earlier
  // failed write.
  return file ? 0 : 1;
}

// Returns the process's highest resident memory so far, which Linux gives in kB on the VmHWM line:
// "VmHWM: 5120 kB" yields 5120. The result is -1 when the file cannot be opened or has no such
// line.
long PeakResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = -1;
  while (status >> key) {
    if (key == "VmHWM:") {
      status >> value;
      break;
    }
    // Skips the rest of the line, so that the next key read is again the first word of a line and
    // not a value.
    status.ignore(1 << 16, '\n');
  }
  return value;
}

// Document and converted text are both held whole, so the peak printed includes the two together
// with whatever the conversion itself needed.
int Convert(const char* path) {
  std::string text;
  book::TBookRun run;
  std::string document;
  if (!platform::ReadWholeFile(path, document)) return 1;
  book::ConvertXhtmlDocument(run, document, book::TDocumentRole::Plain, text);
  std::fwrite(text.data(), 1, text.size(), stdout);
  // Flushed first so that the text comes before the figure when both streams go to the same place.
  std::fflush(stdout);
  std::cerr << "peak_kb " << PeakResidentKilobytes() << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "generate" && (argc == 4 || argc == 5)) {
    const std::string kind = argc == 5 ? argv[4] : "mixed";
    const std::pair<const char*, TKind> kinds[] = {
        {"mixed", TKind::Mixed}, {"latin", TKind::Latin}, {"one", TKind::One}, {"devanagari", TKind::Devanagari}};
    // An unknown kind matches no entry and falls through to the usage message and exit status 2;
    // status 1 is left for files that cannot be read or written.
    for (const auto& [name, value] : kinds)
      if (kind == name) return Generate(argv[2], std::stol(argv[3]), value);
  }
  if (mode == "convert" && argc == 3) return Convert(argv[2]);
  std::cerr << "usage: xhtml_convert_bench generate FILE MEGABYTES [mixed|latin|one|devanagari] | convert FILE\n";
  return 2;
}
