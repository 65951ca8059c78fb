#pragma once
// Name-sorted owning lists of the XML reader: attributes, DTD definitions, entities.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <functional>
#include <vector>

namespace xml {

struct TNvpNode {
  std::string Name;
  std::string Value;
  virtual ~TNvpNode() = default;
};

// Owns its nodes and presents them in ascending byte-wise order of Name, a node going before the
// nodes already there under its name. Adding only appends: the order is made when the list is
// next read in order (or searched while small), and a long list finds names through a hash
// index (one table, no allocation per name), so that filling it costs n log n whatever the order
// the names come in.
template <class Node>
class TSortedList {
 public:
  Node& AddSorted(std::unique_ptr<Node> node) {
    Node& added = *node;
    Items.push_back(std::move(node));
    if (Slots.empty() && Items.size() > kIndexedFrom) {
      for (const auto& item : Items) IndexName(*item);
    } else if (!Slots.empty()) {
      IndexName(added);
    }
    return added;
  }

  // Bisection over the ordered list that stops when the middle repeats; exact, case-sensitive
  // names. A name held by one node only is looked up in the index instead, with the same result.
  Node* FindNode(std::string_view name) const {
    if (!Slots.empty()) {
      const TSlot* slot = SlotOf(name);
      if (!slot) return nullptr;
      if (slot->Count == 1) return slot->Named;
    }
    Settle();
    std::ptrdiff_t low = 0, high = static_cast<std::ptrdiff_t>(Items.size()), previous = -1;
    for (;;) {
      std::ptrdiff_t middle = (low + high) / 2;
      if (middle == previous || middle >= static_cast<std::ptrdiff_t>(Items.size())) return nullptr;
      int order = std::string_view(Items[middle]->Name).compare(name);
      if (order == 0) return Items[middle].get();
      if (order < 0) low = middle; else high = middle;
      previous = middle;
    }
  }

  // Takes the node out of the list and hands it to the caller (nothing when it is not in the list).
  std::unique_ptr<Node> Detach(const Node* node) {
    Settle();
    auto same = std::equal_range(Items.begin(), Items.end(), node->Name, TNameLess{});
    auto at = std::find_if(same.first, same.second, [node](const auto& item) { return item.get() == node; });
    if (at == same.second) return nullptr;
    const std::size_t first = static_cast<std::size_t>(same.first - Items.begin());
    const std::size_t left = static_cast<std::size_t>(same.second - same.first) - 1;
    std::unique_ptr<Node> taken = std::move(*at);
    Items.erase(at);
    --Settled;
    if (TSlot* slot = Slots.empty() ? nullptr : SlotOf(taken->Name)) {
      // The slot must not keep the detached node: a remaining one of the name takes its place.
      slot->Count = static_cast<std::uint32_t>(left);
      if (left > 0) slot->Named = Items[first].get();
    }
    return taken;
  }

  void Clear() {
    Items.clear();
    Slots.clear();
    SlotsTaken = 0;
    Settled = 0;
  }
  std::size_t Count() const { return Items.size(); }
  Node& operator[](std::size_t index) const {
    Settle();
    return *Items[index];
  }
  auto begin() const {
    Settle();
    return Items.cbegin();
  }
  auto end() const {
    Settle();
    return Items.cend();
  }

 protected:
  // The nodes; those from Settled on were appended since the list was last put in order.
  mutable std::vector<std::unique_ptr<Node>> Items;

 private:
  // Lists up to this length are searched by bisection alone.
  static constexpr std::size_t kIndexedFrom = 32;
  // Up to this many appended nodes are put in place one at a time.
  static constexpr std::size_t kFewToInsert = 16;
  // A slot of the index: a node of a name (the node, when it is the only one) and how many nodes
  // have the name. A slot whose names were all detached keeps Count 0 and is passed over.
  struct TSlot {
    Node* Named = nullptr;
    std::uint32_t Count = 0;
    std::uint32_t Hash = 0;  // of the name, checked before the name is
  };
  struct TNameLess {
    bool operator()(const std::unique_ptr<Node>& a, std::string_view b) const { return std::string_view(a->Name) < b; }
    bool operator()(std::string_view a, const std::unique_ptr<Node>& b) const { return a < std::string_view(b->Name); }
    bool operator()(const std::unique_ptr<Node>& a, const std::unique_ptr<Node>& b) const {
      return std::string_view(a->Name) < std::string_view(b->Name);
    }
  };

  // Open addressing over a power-of-two table at most half full, probing the next slot.
  static std::uint32_t HashOf(std::string_view name) {
    return static_cast<std::uint32_t>(std::hash<std::string_view>{}(name));
  }

  TSlot* SlotOf(std::string_view name) const {
    const std::uint32_t hash = HashOf(name);
    for (std::size_t at = hash & (Slots.size() - 1);; at = (at + 1) & (Slots.size() - 1)) {
      TSlot& slot = Slots[at];
      if (!slot.Named) return nullptr;
      if (slot.Count > 0 && slot.Hash == hash && slot.Named->Name == name) return &slot;
    }
  }

  void IndexName(Node& node) {
    if ((SlotsTaken + 1) * 2 > Slots.size()) Rehash();
    if (TSlot* slot = SlotOf(node.Name)) {
      ++slot->Count;
      return;
    }
    Place(TSlot{&node, 1, HashOf(node.Name)});
  }

  void Place(const TSlot& slot) {
    std::size_t at = slot.Hash & (Slots.size() - 1);
    while (Slots[at].Named) at = (at + 1) & (Slots.size() - 1);
    Slots[at] = slot;
    ++SlotsTaken;
  }

  // A table for twice the names in use, without the slots of detached names.
  void Rehash() {
    std::vector<TSlot> old;
    old.swap(Slots);
    std::size_t live = 1;
    for (const TSlot& slot : old) live += slot.Count > 0;
    std::size_t size = 64;
    while (size < 4 * live) size *= 2;
    Slots.resize(size);
    SlotsTaken = 0;
    for (const TSlot& slot : old)
      if (slot.Count > 0) Place(slot);
  }

  // Puts the appended nodes in place, each before the nodes already there under its name: a few
  // one at a time, many by sorting them (the newest first among equal names) and merging.
  void Settle() const {
    if (Settled == Items.size()) return;
    const auto fresh = Items.begin() + static_cast<std::ptrdiff_t>(Settled);
    if (Items.size() - Settled <= kFewToInsert) {
      for (auto next = fresh; next != Items.end(); ++next)
        std::rotate(std::lower_bound(Items.begin(), next, (*next)->Name, TNameLess{}), next, next + 1);
    } else {
      std::reverse(fresh, Items.end());
      std::stable_sort(fresh, Items.end(), TNameLess{});
      std::rotate(Items.begin(), fresh, Items.end());
      std::inplace_merge(Items.begin(), Items.end() - static_cast<std::ptrdiff_t>(Settled), Items.end(), TNameLess{});
    }
    Settled = Items.size();
  }

  mutable std::size_t Settled = 0;
  mutable std::vector<TSlot> Slots;  // the name index; empty while the list is short
  std::size_t SlotsTaken = 0;        // slots holding a node, detached names' included
};

template <class Node = TNvpNode>
class TNvpList : public TSortedList<Node> {
 public:
  // Value of the named node, or an empty text when there is none.
  const std::string& ValueOf(std::string_view name) const {
    static const std::string none;
    const Node* node = this->FindNode(name);
    return node ? node->Value : none;
  }
};

// How an attribute got its value.
enum TValueKind : unsigned char { ValueGiven = 0, ValueImplied = 1, ValueFixed = 2, ValueDefaulted = 3 };

// Declared attribute types; 0 when undeclared or of an unknown type.
enum TDeclaredType : unsigned char {
  TypeNone = 0, TypeCData, TypeId, TypeIdRef, TypeIdRefs, TypeEntity, TypeEntities,
  TypeNmToken, TypeNmTokens, TypeNotation, TypeEnumeration
};

struct TAttr : TNvpNode {
  std::string Written;  // the value as the document writes it, references not replaced
  TValueKind ValueKind = ValueGiven;
  TDeclaredType DeclaredType = TypeNone;
};

// The attributes of one tag. Cleared nodes are kept and reused, so that reading tag after tag
// does not allocate once the list has grown to the document's widest tag.
class TAttrList : public TNvpList<TAttr> {
 public:
  TAttr& Add(std::string_view name, std::string_view value, TValueKind kind) {
    std::unique_ptr<TAttr> node;
    if (Spare.empty()) {
      node = std::make_unique<TAttr>();
    } else {
      node = std::move(Spare.back());
      Spare.pop_back();
    }
    node->Name.assign(name);
    node->Value.assign(value);
    node->ValueKind = kind;
    node->DeclaredType = TypeNone;
    return AddSorted(std::move(node));
  }

  void Clear() {
    for (auto& item : Items) Spare.push_back(std::move(item));
    TNvpList<TAttr>::Clear();
  }

 private:
  std::vector<std::unique_ptr<TAttr>> Spare;
};

}  // namespace xml
