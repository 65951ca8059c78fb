#include <string>
#include <vector>

#include "book/livraud.h"

int main(int argc, char** argv) {
  book::ProgramEntry(std::vector<std::string>(argv + 1, argv + argc));
}
