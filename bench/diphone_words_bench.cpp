// The built-in voice's transcription of words, one a line, for bench/diphone_pronunciation.sh:
//   diphone_words_bench RULES EXCEPTIONS < WORDS
// Words and transcriptions are UTF-8.
#include <cstdio>
#include <iostream>
#include <string>

#include "engines/diphone_transcribe.h"
#include "platform/cp1252.h"

int main(int argc, char** argv) {
  if (argc != 3 || !engines::LoadDiphoneRules(argv[1]) || !engines::LoadDiphoneExceptions(argv[2])) {
    std::fprintf(stderr, "usage: diphone_words_bench RULES EXCEPTIONS < WORDS\n");
    return 2;
  }
  std::string word;
  while (std::getline(std::cin, word))
    std::cout << platform::Cp1252ToUtf8(engines::DiphoneTranscribe(platform::Utf8ToCp1252(word))) << '\n';
  return 0;
}
