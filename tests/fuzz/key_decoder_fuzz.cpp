// The terminal key decoder on what a terminal might send, fed in pieces whose sizes the first
// byte sets, with the kept remainder flushed at the end as the ESC timeout would.
#include <cstdint>
#include <vector>

#include "console/keydecode.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = data[0] % 16 + 1;
  const std::string_view bytes = fuzz::AsText(data + 1, size - 1);
  console::TKeyDecoder decoder;
  std::vector<console::TInputEvent> events;
  for (std::size_t at = 0; at < bytes.size(); at += piece) decoder.Feed(bytes.substr(at, piece), events);
  decoder.FlushPending(events);
  return 0;
}
