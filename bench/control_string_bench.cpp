// The key decoder fed N megabytes (argument, default 8) of an unterminated OSC string in 4 KB
// reads, as a terminal or a hostile program writing to it could send, then its end and a key.
// Exits 1 when the key does not come out.
#include <cstdlib>
#include <string>
#include <vector>

#include "console/keydecode.h"

int main(int argc, char** argv) {
  const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 8;
  console::TKeyDecoder decoder;
  std::vector<console::TInputEvent> events;
  decoder.Feed("\x1b]0;", events);
  const std::string piece(4096, 'x');
  for (std::size_t fed = 0; fed < megabytes << 20; fed += piece.size()) decoder.Feed(piece, events);
  decoder.Feed("\aa", events);
  return events.size() == 2 && events[1].Character == 'a' ? 0 : 1;
}
