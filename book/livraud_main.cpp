/*
 * Turns the command line into a run, or exits at once when reading it settled everything.
 */
#include <string>
#include <vector>

#include "book/command_line.h"
#include "book/livraud.h"

int main(int argc, char** argv) {
  const book::TCommandLine line = book::ReadCommandLine({argv + 1, argv + argc});
  if (line.Answered) return line.ExitStatus;
  book::ProgramEntry(line.Parameters, line.TalkingBook, line.TalkingForms);
}
