#pragma once
// The table-of-contents targets of a run (its Locals) found by their ids: a trie of the ids that
// follows the list as it grows, so that finding the targets a link names costs the length of the
// link's text whatever the number of targets.
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace book {

struct TLocal;

class TLocalIndex {
 public:
  // Index of the last entry of `locals` whose Id occurs somewhere in the text, or -1; an empty Id
  // never occurs.
  int LastOccurring(const std::vector<TLocal>& locals, std::string_view text);
  // Indices of the entries of `locals` whose Id is `id`, in order.
  const std::vector<int>& WithId(const std::vector<TLocal>& locals, std::string_view id);

 private:
  // Takes in the entries added to `locals` since the last call (all of them when it shrank).
  void CatchUp(const std::vector<TLocal>& locals);
  // The node reached from `node` by the byte, or 0 when there is none.
  std::uint32_t Child(std::uint32_t node, unsigned char byte) const;

  std::size_t Indexed = 0;
  // Node 0 is the root (the empty Id); a node's entry lists the targets whose Id ends there.
  std::vector<std::vector<int>> Targets = std::vector<std::vector<int>>(1);
  std::unordered_map<std::uint64_t, std::uint32_t> Edges;  // node << 8 | byte -> child
};

}  // namespace book
