#pragma once
// The book's contents entries: taken from the guide's contents document, else from the
// navigation document's toc, else from the NCX. Each entry that leads to a spine document is
// numbered through the book; its target is the start of the document (a link without fragment)
// or the element whose id is the fragment. The navigation document's page list gives page
// numbers to elements too.
#include <string>
#include <string_view>
#include <vector>

#include "book/contents_targets.h"

namespace book {

struct TBookRun;
struct TItem;

// Where an href written in `base` (a manifest href) leads: the manifest href of the document,
// percent-decoded, with "." and ".." resolved, and the fragment after '#'.
struct THrefTarget {
  std::string Document, Fragment;
};
THrefTarget ResolveHref(std::string_view base, std::string_view href);

enum class TContentsSource { None, Guide, Navigation, Ncx };

struct TBookContents {
  TContentsSource Source = TContentsSource::None;
  std::string Document;                 // the guide's or navigation document (manifest href)
  std::vector<int> LinkNumbers;         // of its contents links, as TDocumentTargets has them
  struct TPage {
    std::string Document, Id, Label;
  };
  std::vector<TPage> Pages;             // from the navigation document's page list
};

// Reads the contents of the book whose spine is `spine`: fills run.Locals with the numbered
// entries (Number, Id = fragment, Document, Title) and returns where they came from.
TBookContents ReadContents(TBookRun& run, const std::vector<const TItem*>& spine);

// The targets of the spine document `href`.
TDocumentTargets TargetsOf(const TBookRun& run, const TBookContents& contents, const std::string& href);

// The contents list of an NCX source, written before the book's text: a line ". title (Local n)"
// for every entry.
std::string NcxContentsList(const TBookRun& run);

}  // namespace book
