#include <string>
#include <vector>

#include "book/command_line.h"
#include "book/livraud.h"

int main(int argc, char** argv) {
  const book::CommandLine line = book::ReadCommandLine({argv + 1, argv + argc});
  if (line.answered) return line.exit_status;
  book::ProgramEntry(line.parameters, line.talking_book, line.talking_forms);
}
