#pragma once
// What the book's contents give one document as it is converted: the contents entries that lead
// to its start or to an element of it (by the element's id, exactly), the page numbers the page
// list gives its elements, and, for the document that holds the contents, the number of each of
// its contents links. The scanner marks the targets it meets and, when asked, collects the links.
#include <string>
#include <unordered_map>
#include <vector>

namespace book {

// A link of a contents list or page list, as the document writes it: its href and its text.
struct TContentsLink {
  std::string Href, Text;
};

struct TDocumentTargets {
  std::vector<int> AtStart;                                  // entry numbers
  std::unordered_map<std::string, std::vector<int>> ById;    // an element's id -> entry numbers
  std::unordered_map<std::string, std::string> PagesById;    // an element's id -> its page number
  std::vector<int> LinkNumbers;  // the contents links in order: entry number, 0 for none
  std::vector<int> Marked;       // entry numbers marked at their element, in order
  std::vector<TContentsLink>* Links = nullptr;      // when set, collects the contents links
  std::vector<TContentsLink>* PageLinks = nullptr;  // when set, collects the page-list links
};

// The line a contents entry's target gets: line end, "~ Local n", line end.
inline std::string LocalMark(int number) { return "\r\n~ Local " + std::to_string(number) + "\r\n"; }

}  // namespace book
