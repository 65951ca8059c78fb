#pragma once
// MathML as a line a listening reader can follow: the text annotation the book gives when there
// is one, else a linear form of the notation: fractions (a)/(b), roots raiz(x) and raiz[n](x),
// subscripts x_i, superscripts x^2, rows in order, table rows parted by ';' and cells by ','.
#include <string>
#include <string_view>
#include <vector>

namespace book {

class TMathText {
 public:
  // Elements by their upper-cased local names (MFRAC, MI ...); text already in the text's encoding.
  void Open(std::string_view name);
  void Close(std::string_view name);
  void AddText(std::string_view text);
  // The encoding the element's annotation has, for the element just opened.
  void SetEncoding(std::string_view encoding);

  // The line for the whole formula.
  std::string Linear() const;

 private:
  struct TNode {
    std::string Name, Text, Encoding;
    std::vector<int> Children;
  };
  std::string Render(int node) const;
  std::string Group(int node) const;
  std::string Joined(int node, std::string_view separator) const;
  const TNode* Annotation() const;

  std::vector<TNode> Nodes = std::vector<TNode>(1);  // node 0 holds the formula
  std::vector<int> Open_ = {0};                       // the elements open, innermost last
};

}  // namespace book
