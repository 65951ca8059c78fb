// livraud_recall [--utf8] [--minimum PERCENT] BOOK.epub TEXT
//
// How much of a book reaches the converter's text file: the share of the words of the book's
// spine documents (read with libxml2, see book_text.h) that the text holds, counted as a
// multiset (see words.h). Only words that Windows-1252 can hold count, unless --utf8 says the
// text is UTF-8. Prints one line per book and the words missed most.
//
// Status: 0 when the share reaches the minimum (99.5% unless given), 1 when it does not, 2 when
// the book or the text cannot be read.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/process.h"
#include "tests/recall/book_text.h"
#include "tests/recall/converter_text.h"
#include "tests/recall/words.h"

namespace {

constexpr std::size_t kMissingShown = 12;

int Fail(const std::string& message) {
  std::fprintf(stderr, "livraud_recall: %s\n", message.c_str());
  return 2;
}

// Extracts the book with unzip into a new folder; empty when that fails.
std::string Extract(const std::string& book) {
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/livraud-recall-XXXXXX";
  if (!mkdtemp(folder.data())) return {};
  const platform::TProcessStart start = platform::StartProcess("unzip", {"-qq", "-o", book, "-d", folder}, "");
  int status = 0;
  if (start.Pid < 0 || waitpid(start.Pid, &status, 0) < 0 || platform::ExitStatusOf(status) > 1) {
    std::filesystem::remove_all(folder);
    return {};
  }
  return folder;
}

}  // namespace

int main(int argc, char** argv) {
  bool utf8 = false;
  double minimum = 99.5;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--utf8") utf8 = true;
    else if (argument == "--minimum" && i + 1 < argc) minimum = std::atof(argv[++i]);
    else files.push_back(argument);
  }
  if (files.size() != 2) return Fail("usage: livraud_recall [--utf8] [--minimum PERCENT] BOOK.epub TEXT");
  const std::string& book = files[0];
  std::ifstream textFile(files[1], std::ios::binary);
  if (!textFile) return Fail("cannot read " + files[1]);
  const std::string textBytes((std::istreambuf_iterator<char>(textFile)), std::istreambuf_iterator<char>());

  const std::string folder = Extract(book);
  if (folder.empty()) return Fail("cannot extract " + book);
  std::vector<recall::TSpineDocument> documents;
  std::string error;
  const bool read = recall::ReadBookText(folder, documents, error);
  std::filesystem::remove_all(folder);
  if (!read) return Fail(book + ": " + error);

  recall::TWordCounts bookWords, textWords;
  for (const auto& document : documents) recall::AddWords(document.Text, bookWords);
  recall::AddWords(recall::ConverterText(textBytes, utf8), textWords);
  const recall::TRecall result = recall::Recall(bookWords, textWords, !utf8);

  std::printf("%7.2f%%  %zu of %zu words  %s\n", result.Percent(), result.Found, result.Total,
              std::filesystem::path(book).filename().c_str());
  if (!result.Missing.empty()) {
    std::string missing;
    for (std::size_t i = 0; i < result.Missing.size() && i < kMissingShown; ++i)
      missing += (i ? ", " : "") + result.Missing[i].first + " (" + std::to_string(result.Missing[i].second) + ")";
    if (result.Missing.size() > kMissingShown) missing += ", ...";
    std::printf("          missing: %s\n", missing.c_str());
  }
  return result.Percent() >= minimum ? 0 : 1;
}
