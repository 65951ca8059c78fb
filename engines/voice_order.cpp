/*
 * Ranks a language tag after lower-casing it and turning '_' into '-'.
 */
#include "engines/voice_order.h"

#include <cctype>
#include <string>

namespace engines {

int PortugueseRank(std::string_view language) {
  std::string tag;
  for (char c : language) tag += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // After "pt" only '-' or the end counts: "ptx" ranks 2.
  if (tag.rfind("pt", 0) != 0 || (tag.size() > 2 && tag[2] != '-')) return 2;
  if (tag.compare(2, std::string::npos, "-br") == 0 || tag.rfind("pt-br-", 0) == 0) return 0;
  return 1;
}

}  // namespace engines
