/*
 * Reads the whole file at once and copies each line into its own string. A failed read leaves
 * lines untouched, and a final line end adds no empty entry: "a\nb\n" gives two.
 */
#include "tts/text_file.h"

#include <string_view>

#include "platform/read_file.h"

namespace tts {

bool ReadTextLines(const std::string& path, std::vector<std::string>& lines) {
  std::string content;
  if (!platform::ReadWholeFile(path, content)) return false;
  lines.clear();
  std::string_view rest = content;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return true;
}

}  // namespace tts
