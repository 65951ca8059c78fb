// The synthesizer's reader of MBROLA phoneme lines, one line per input line.
#include <cstdint>

#include "platform/mbrola/phoneme_line.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text = fuzz::AsText(data, size);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    mbrola::ReadPhonemeLine(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return 0;
}
