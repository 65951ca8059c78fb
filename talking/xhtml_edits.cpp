// Applying a document's edits.
#include "talking/xhtml_edits.h"

#include <algorithm>

namespace talking {

std::string ApplyEdits(std::string_view text, std::vector<TEdit> edits) {
  // At one offset, what is inserted there comes before what replaces the bytes that follow.
  std::stable_sort(edits.begin(), edits.end(), [](const TEdit& a, const TEdit& b) {
    if (a.At != b.At) return a.At < b.At;
    if ((a.Erase > 0) != (b.Erase > 0)) return b.Erase > 0;
    return a.Order < b.Order;
  });
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  std::size_t copied = 0;
  for (const TEdit& edit : edits) {
    if (edit.At < copied) continue;  // inside a part already replaced
    out.append(text.substr(copied, edit.At - copied));
    out += edit.Text;
    copied = edit.At + edit.Erase;
  }
  out.append(text.substr(std::min(copied, text.size())));
  return out;
}

}  // namespace talking
