// verdaisy FOLDER: the structural check of a DAISY 2.02 book; prints each problem found and ends
// with status 1 when there is any.
#include <cstdio>

#include "talking/daisy_check.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Uso: verdaisy PASTA\n");
    return 2;
  }
  const std::vector<std::string> problems = talking::CheckDaisyBook(argv[1]);
  for (const std::string& problem : problems) std::printf("%s\n", problem.c_str());
  return problems.empty() ? 0 : 1;
}
