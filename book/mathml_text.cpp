/*
 * Collects a formula as a tree of elements and then writes it as one line. Nodes lie in a single
 * vector and name their children by index; Open_ holds the path from node 0 to the innermost open
 * element, which receives the text. Linear is meant for the finished tree: it takes an annotation
 * if one has text, else renders from node 0 downwards.
 */
#include "book/mathml_text.h"

#include <algorithm>

namespace book {

namespace {

constexpr size_t MaxNodes = 20000;
// Also bounds the recursion of Render, since no node is ever linked deeper than Open_ was allowed
// to grow.
constexpr size_t MaxDepth = 64;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Trimmed(std::string_view text) {
  const size_t first = std::find_if_not(text.begin(), text.end(), IsBlank) - text.begin();
  size_t last = text.size();
  while (last > first && IsBlank(text[last - 1])) --last;
  return std::string(text.substr(first, last - first));
}

// Runs of blanks become one blank.
std::string Collapsed(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (IsBlank(c)) {
      // Leading blanks are dropped because out is still empty, and Trimmed takes the last one: "
      // a \n b " becomes "a b".
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  return Trimmed(out);
}

}  // namespace

void TMathText::Open(std::string_view name) {
  if (Nodes.size() >= MaxNodes || Open_.size() >= MaxDepth) {
    Open_.push_back(Open_.back());  // too deep or too large: its text joins the element around it
    return;
  }
  // Links are indexes, not pointers, because push_back may move the nodes.
  const int node = static_cast<int>(Nodes.size());
  Nodes.push_back({std::string(name), {}, {}, {}});
  Nodes[static_cast<size_t>(Open_.back())].Children.push_back(node);
  Open_.push_back(node);
}

// The loop stops above entry 0, so the formula's own node stays open and Open_.back() is valid; an
// end tag that matches nothing changes nothing.
void TMathText::Close(std::string_view name) {
  // An end tag closes the innermost open element of its name, and those inside it.
  for (size_t i = Open_.size(); i > 1; --i) {
    if (Nodes[static_cast<size_t>(Open_[i - 1])].Name == name) {
      Open_.resize(i - 1);
      return;
    }
  }
}

void TMathText::AddText(std::string_view text) { Nodes[static_cast<size_t>(Open_.back())].Text += text; }

void TMathText::SetEncoding(std::string_view encoding) { Nodes[static_cast<size_t>(Open_.back())].Encoding = encoding; }

const TMathText::TNode* TMathText::Annotation() const {
  const TNode* found = nullptr;
  for (const TNode& node : Nodes) {
    if (node.Name != "ANNOTATION" || Trimmed(node.Text).empty()) continue;
    // Plain text wins wherever it stands; otherwise the first annotation with text is used.
    if (node.Encoding == "text/plain") return &node;
    if (!found) found = &node;
  }
  return found;
}

std::string TMathText::Linear() const {
  if (const TNode* annotation = Annotation()) return Collapsed(annotation->Text);
  return Collapsed(Render(0));
}

std::string TMathText::Joined(int node, std::string_view separator) const {
  std::string out;
  for (const int child : Nodes[static_cast<size_t>(node)].Children) {
    const std::string part = Render(child);
    // Parts that render to nothing get no separator, so a phantom between two terms leaves no gap.
    if (part.empty()) continue;
    if (!out.empty()) out += separator;
    out += part;
  }
  return out;
}

// A sub- or superscript, a fraction's part: a single token as it is, anything else in brackets.
std::string TMathText::Group(int node) const {
  const std::string text = Collapsed(Render(node));
  const TNode& element = Nodes[static_cast<size_t>(node)];
  const bool token = element.Name == "MI" || element.Name == "MN" || element.Name == "MO" || element.Name == "MTEXT";
  // An MN "12" stays "12", while an MROW of n, + and 1 becomes "(n + 1)", so that x with this
  // superscript reads "x^(n + 1)" and its end can be heard.
  return token || text.size() <= 1 ? text : "(" + text + ")";
}

std::string TMathText::Render(int index) const {
  const TNode& node = Nodes[static_cast<size_t>(index)];
  const std::vector<int>& c = node.Children;
  // A missing child counts as empty text: an MFRAC holding only a gives "(a)/()".
  const auto child = [&](size_t i) { return i < c.size() ? Render(c[i]) : std::string(); };
  const auto group = [&](size_t i) { return i < c.size() ? Group(c[i]) : std::string(); };
  const std::string& name = node.Name;
  if (name == "ANNOTATION" || name == "ANNOTATION-XML" || name == "MPHANTOM" || name == "NONE" ||
      name == "MPRESCRIPTS")
    return {};
  if (name == "MFRAC") return "(" + Collapsed(child(0)) + ")/(" + Collapsed(child(1)) + ")";
  if (name == "MSQRT") return "raiz(" + Collapsed(Joined(index, " ")) + ")";
  // MathML puts the radicand first and the index second, so children x and 3 give "raiz[3](x)".
  if (name == "MROOT") return "raiz[" + Collapsed(child(1)) + "](" + Collapsed(child(0)) + ")";
  if (name == "MSUB" || name == "MUNDER") return child(0) + "_" + group(1);
  if (name == "MSUP" || name == "MOVER") return child(0) + "^" + group(1);
  if (name == "MSUBSUP" || name == "MUNDEROVER") return child(0) + "_" + group(1) + "^" + group(2);
  if (name == "MTABLE") return Joined(index, "; ");
  if (name == "MTR" || name == "MLABELEDTR") return Joined(index, ", ");
  return Trimmed(node.Text) + (node.Text.empty() || c.empty() ? "" : " ") + Joined(index, " ");
}

}  // namespace book
