/*
 * Both lookups first bring the trie up to date, then walk it byte by byte. Ids already taken in
 * are not read again, so entries must keep their Id while the list grows.
 */
#include "book/local_index.h"

#include <algorithm>

#include "book/lvvars.h"

namespace book {

std::uint32_t TLocalIndex::Child(std::uint32_t node, unsigned char byte) const {
  // Node and byte share one key: node 3 with 'a' (97) gives 3 * 256 + 97 = 865. No edge leads back
  // to the root, which frees 0 to mean none.
  auto edge = Edges.find(std::uint64_t{node} << 8 | byte);
  return edge == Edges.end() ? 0 : edge->second;
}

void TLocalIndex::CatchUp(const std::vector<TLocal>& locals) {
  if (locals.size() < Indexed) {
    Indexed = 0;
    Targets.assign(1, {});
    Edges.clear();
  }
  for (; Indexed < locals.size(); ++Indexed) {
    std::uint32_t node = 0;
    for (unsigned char byte : locals[Indexed].Id) {
      auto [edge, added] = Edges.try_emplace(std::uint64_t{node} << 8 | byte, static_cast<std::uint32_t>(Targets.size()));
      if (added) Targets.emplace_back();
      node = edge->second;
    }
    Targets[node].push_back(static_cast<int>(Indexed));
  }
}

int TLocalIndex::LastOccurring(const std::vector<TLocal>& locals, std::string_view text) {
  CatchUp(locals);
  int last = -1;
  for (std::size_t start = 0; start < text.size(); ++start) {
    std::uint32_t node = 0;
    for (std::size_t at = start; at < text.size(); ++at) {
      node = Child(node, static_cast<unsigned char>(text[at]));
      if (node == 0) break;
      // Indices are appended in ascending order, so back() is the latest target with this Id.
      if (!Targets[node].empty()) last = std::max(last, Targets[node].back());
    }
  }
  return last;
}

// The result may be invalidated by the next lookup, which can add nodes.
const std::vector<int>& TLocalIndex::WithId(const std::vector<TLocal>& locals, std::string_view id) {
  CatchUp(locals);
  static const std::vector<int> none;
  std::uint32_t node = 0;
  for (unsigned char byte : id) {
    node = Child(node, byte);
    if (node == 0) return none;
  }
  return Targets[node];
}

}  // namespace book
