#pragma once
// Name-sorted owning lists of the XML reader: attributes, DTD definitions, entities.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace xml {

struct TNvpNode {
  std::string Name;
  std::string Value;
  virtual ~TNvpNode() = default;
};

// Owns its nodes and keeps them in ascending byte-wise order of Name.
template <class Node>
class TSortedList {
 public:
  // Inserts after the last node whose name is smaller, so equal names end up before existing ones.
  Node& AddSorted(std::unique_ptr<Node> node) {
    std::size_t at = Items.size();
    while (at > 0 && !(std::string_view(Items[at - 1]->Name) < std::string_view(node->Name))) --at;
    Items.insert(Items.begin() + static_cast<std::ptrdiff_t>(at), std::move(node));
    return *Items[at];
  }

  // Bisection that stops when the middle repeats; exact, case-sensitive names.
  Node* FindNode(std::string_view name) const {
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
    for (auto it = Items.begin(); it != Items.end(); ++it)
      if (it->get() == node) {
        std::unique_ptr<Node> taken = std::move(*it);
        Items.erase(it);
        return taken;
      }
    return nullptr;
  }

  void Clear() { Items.clear(); }
  std::size_t Count() const { return Items.size(); }
  Node& operator[](std::size_t index) const { return *Items[index]; }
  auto begin() const { return Items.begin(); }
  auto end() const { return Items.end(); }

 protected:
  std::vector<std::unique_ptr<Node>> Items;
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
    Items.clear();
  }

 private:
  std::vector<std::unique_ptr<TAttr>> Spare;
};

}  // namespace xml
