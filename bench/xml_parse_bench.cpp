// Walks every part of a large document with TXmlParser, with expat and with libxml2's
// xmlTextReader, in the same process, and reports the best of several runs and the ratios.
//   xml_parse_bench generate FOLDER     writes FOLDER/package.opf and FOLDER/book.xhtml
//   xml_parse_bench [-n RUNS] FILE...   times the three parsers on each file

#include <expat.h>
#include <libxml/xmlreader.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "xml/LibXmlParser.h"

namespace {

// What a walk saw: elements started and bytes of text delivered.
struct TWalk {
  std::uint64_t Elements = 0;
  // Includes attribute values as well as character data. Run compares only Elements between the
  // parsers, not this sum.
  std::uint64_t TextBytes = 0;
};

// Pulls the parts one by one from a parser made anew for each walk, so loading the file is part of
// the measured time, as it is in the other two walks.
TWalk WalkOwn(const std::string& file) {
  TWalk walk;
  xml::TXmlParser parser;
  parser.LoadFile(file);
  parser.BeginScan();
  while (parser.NextPart()) {
    // A tag such as <br/> arrives as a single part of its own kind and must count as one element,
    // because expat and libxml2 also report it as one start.
    if (parser.PartKind == xml::PartStartTag || parser.PartKind == xml::PartEmptyTag) {
      ++walk.Elements;
      for (const auto& attr : parser.PartAttributes) walk.TextBytes += attr->Value.size();
    } else if (parser.PartKind == xml::PartContent || parser.PartKind == xml::PartCData) {
      walk.TextBytes += parser.PartText.size();
    }
  }
  return walk;
}

void XMLCALL ExpatStart(void* data, const XML_Char*, const XML_Char** attributes) {
  auto& walk = *static_cast<TWalk*>(data);
  ++walk.Elements;
  // expat passes names and values in turn, closed by a null name. With two attributes the values
  // are at 1 and 3; at i = 5 the test sees the null at index 4 and stops.
  for (int i = 1; attributes[i - 1]; i += 2) walk.TextBytes += std::char_traits<char>::length(attributes[i]);
}

// The text has no terminating zero, so only length tells its size. expat may split one run of text
// over several calls, which a running sum absorbs. CDATA content comes through here too.
void XMLCALL ExpatText(void* data, const XML_Char*, int length) {
  static_cast<TWalk*>(data)->TextBytes += static_cast<std::uint64_t>(length);
}

TWalk WalkExpat(const std::string& file) {
  TWalk walk;
  // Fed in blocks straight into expat's own buffer, the way its own tools read files.
  std::FILE* in = std::fopen(file.c_str(), "rb");
  // A file that does not open gives a walk with zero counts.
  if (!in) return walk;
  XML_Parser parser = XML_ParserCreate(nullptr);
  // This pointer comes back as the data argument of both handlers, so walk has to outlive the
  // parser.
  XML_SetUserData(parser, &walk);
  XML_SetElementHandler(parser, ExpatStart, nullptr);
  XML_SetCharacterDataHandler(parser, ExpatText);
  constexpr int kBlock = 1 << 20;
  for (;;) {
    void* buffer = XML_GetBuffer(parser, kBlock);
    std::size_t got = std::fread(buffer, 1, kBlock, in);
    // An empty read marks the final block. That last call is needed even with no bytes left: it
    // lets expat report a document that ends too early.
    if (XML_ParseBuffer(parser, static_cast<int>(got), got == 0) == XML_STATUS_ERROR) {
      std::fprintf(stderr, "expat: %s\n", XML_ErrorString(XML_GetErrorCode(parser)));
      // Leaves the loop instead of returning, so that the file and the parser are still released.
      // The counts up to the error are kept.
      break;
    }
    if (got == 0) break;
  }
  std::fclose(in);
  XML_ParserFree(parser);
  return walk;
}

TWalk WalkLibxml2(const std::string& file) {
  TWalk walk;
  // NONET keeps the parser from fetching anything over the network, and HUGE lifts libxml2's
  // built-in size limits, which a large document could reach.
  xmlTextReaderPtr reader = xmlReaderForFile(file.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_HUGE);
  if (!reader) return walk;
  // 1 means a node was read; 0 (the end) and -1 (an error) both finish the walk with the counts so
  // far.
  while (xmlTextReaderRead(reader) == 1) {
    int type = xmlTextReaderNodeType(reader);
    if (type == XML_READER_TYPE_ELEMENT) {
      ++walk.Elements;
      // The result is dropped; the call puts the cost of getting the element's name into the
      // timing, as expat hands the name to its start handler.
      xmlTextReaderConstName(reader);
      // This leaves the reader on the last attribute. The next read goes on to the following node
      // from there, so there is no need to move back to the element.
      while (xmlTextReaderMoveToNextAttribute(reader) == 1) {
        const xmlChar* value = xmlTextReaderConstValue(reader);
        if (value) walk.TextBytes += std::char_traits<char>::length(reinterpret_cast<const char*>(value));
      }
    } else if (type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA ||
               type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE) {
      // Blank runs between tags come as significant white space and are counted like other text,
      // since expat delivers them to its text handler as well. The string belongs to the reader
      // and must not be freed.
      const xmlChar* value = xmlTextReaderConstValue(reader);
      if (value) walk.TextBytes += std::char_traits<char>::length(reinterpret_cast<const char*>(value));
    }
  }
  xmlFreeTextReader(reader);
  return walk;
}

// Keeps the shortest time, the run least disturbed by other work on the machine. seen holds the
// counts of the last run. runs must be at least 1, or the result stays at 1e30; main sees to that.
double BestSeconds(int runs, const std::function<TWalk()>& walk, TWalk& seen) {
  double best = 1e30;
  for (int i = 0; i < runs; ++i) {
    auto start = std::chrono::steady_clock::now();
    seen = walk();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

// A small deterministic generator, so every run measures the same bytes.
struct TRandom {
  std::uint32_t State = 20240611;
  std::uint32_t Next(std::uint32_t below) {
    State = State * 1664525u + 1013904223u;
    // Drops the 8 weakest low bits, leaving 24, so below has to be above 0 and should stay under
    // 16,777,216 for every value to be reachable.
    return (State >> 8) % below;
  }
};

const char* const kWords[] = {
    "livro", "capítulo", "memória", "coração", "não", "então", "senhor", "cidade", "página", "Brás",
    "casa", "tempo", "vida", "olhos", "mão", "noite", "porém", "além", "também", "ação", "é", "à",
    "de", "que", "o", "a", "um", "uma", "para", "com", "sem", "mas", "ou", "quando", "onde"};

// Each item makes two elements, one in the manifest and one in the spine, besides 7 fixed ones.
// The 150,000 items that main asks for give 300,007 elements.
void GenerateOpf(const std::string& path, std::size_t items) {
  std::ofstream out(path, std::ios::binary);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<package xmlns=\"http://www.idpf.org/2007/opf\" unique-identifier=\"BookId\" version=\"2.0\">\n"
         "  <metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:opf=\"http://www.idpf.org/2007/opf\">\n"
         "    <dc:title>Memórias Póstumas de Brás Cubas</dc:title>\n"
         "    <dc:creator opf:role=\"aut\">Machado de Assis</dc:creator>\n"
         "    <dc:language>pt-BR</dc:language>\n"
         "  </metadata>\n  <manifest>\n";
  for (std::size_t i = 0; i < items; ++i)
    out << "    <item id=\"item" << i << "\" href=\"Text/cap%C3%ADtulo" << i
        << ".xhtml\" media-type=\"application/xhtml+xml\"/>\n";
  out << "  </manifest>\n  <spine toc=\"ncx\">\n";
  for (std::size_t i = 0; i < items; ++i) out << "    <itemref idref=\"item" << i << "\" linear=\"yes\"/>\n";
  out << "  </spine>\n</package>\n";
}

void GenerateXhtml(const std::string& path, std::size_t paragraphs) {
  std::ofstream out(path, std::ios::binary);
  TRandom random;
  out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
         "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"pt-BR\">\n<head>\n<title>Livro</title>\n"
         "<style type=\"text/css\"><![CDATA[ p { margin: 0 } ]]></style>\n</head>\n<body>\n";
  for (std::size_t i = 0; i < paragraphs; ++i) {
    // A heading before every 40th paragraph: i = 0, 40 and 80 open chapters 0, 1 and 2, so 60,000
    // paragraphs have 1,500 headings.
    if (i % 40 == 0) out << "<h2 id=\"c" << i << "\" class=\"titulo\">Capítulo " << i / 40 << "</h2>\n";
    out << "<p class=\"texto\">";
    std::size_t words = 30 + random.Next(60);
    for (std::size_t w = 0; w < words; ++w) {
      const char* word = kWords[random.Next(std::size(kWords))];
      // Six of the 40 outcomes add inline elements, an entity, a character reference or an empty
      // element, so the parsers' slower paths are used amid plain words.
      switch (random.Next(40)) {
        case 0: out << "<i>" << word << "</i>"; break;
        case 1: out << "<b>" << word << "</b>"; break;
        case 2: out << word << " &amp;"; break;
        case 3: out << word << "&#8212;"; break;
        case 4: out << "<a href=\"notas.xhtml#n" << i << "\">" << word << "</a>"; break;
        case 5: out << word << "<br/>"; break;
        default: out << word;
      }
      // The last word gets a full stop and makes no draw; of the others, about one in twelve is
      // followed by a comma and a line break.
      out << (w + 1 < words ? (random.Next(12) == 0 ? ",\n" : " ") : ".");
    }
    out << "</p>\n";
    // The comment adds to neither count in any of the walks, but the paragraph and its image add
    // two elements.
    if (i % 500 == 0) out << "<!-- seção " << i << " -->\n<p><img src=\"../Images/fig" << i << ".jpg\" alt=\"figura\"/></p>\n";
  }
  out << "</body>\n</html>\n";
}

int Run(int runs, const std::vector<std::string>& files) {
  std::printf("%-14s %10s %10s %10s %10s %12s %12s\n", "document", "MB", "TXmlParser", "expat", "libxml2",
              "own/expat", "own/libxml2");
  bool ok = true;
  for (const std::string& file : files) {
    // Opened at the end, so that tellg gives the file's size. The column uses megabytes of
    // 1,000,000 bytes.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    double megabytes = static_cast<double>(in.tellg()) / 1e6;
    TWalk own, expat, libxml2;
    double ownTime = BestSeconds(runs, [&] { return WalkOwn(file); }, own);
    double expatTime = BestSeconds(runs, [&] { return WalkExpat(file); }, expat);
    double libxml2Time = BestSeconds(runs, [&] { return WalkLibxml2(file); }, libxml2);
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole name.
    std::string name = file.substr(file.rfind('/') + 1);
    // A ratio above 1 means TXmlParser was slower: 0.30 s against 0.20 s prints 1.50.
    std::printf("%-14s %10.1f %9.3fs %9.3fs %9.3fs %12.2f %12.2f\n", name.c_str(), megabytes, ownTime, expatTime,
                libxml2Time, ownTime / expatTime, ownTime / libxml2Time);
    std::printf("%-14s elements: %llu %llu %llu\n", "", static_cast<unsigned long long>(own.Elements),
                static_cast<unsigned long long>(expat.Elements), static_cast<unsigned long long>(libxml2.Elements));
    // One mismatch makes the exit status 1, but the remaining files are still timed and printed.
    ok = ok && own.Elements == expat.Elements && own.Elements == libxml2.Elements;
  }
  if (!ok) std::fputs("the parsers saw different numbers of elements\n", stderr);
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "generate") {
    GenerateOpf(args[1] + "/package.opf", 150000);
    GenerateXhtml(args[1] + "/book.xhtml", 60000);
    return 0;
  }
  int runs = 5;
  if (args.size() >= 2 && args[0] == "-n") {
    // Zero or a negative number becomes 1, because BestSeconds needs at least one run.
    runs = std::max(1, std::stoi(args[1]));
    // Removes the option and its number, so that only file names are left; with none left, the
    // usage text follows.
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.empty()) {
    std::fputs("usage: xml_parse_bench generate FOLDER | xml_parse_bench [-n RUNS] FILE...\n", stderr);
    return 2;
  }
  return Run(runs, args);
}
