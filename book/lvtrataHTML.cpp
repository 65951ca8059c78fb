#include "book/lvtrataHTML.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "book/book_lines.h"
#include "book/contents.h"
#include "book/contents_targets.h"
#include "book/bookfiles.h"
#include "book/document_reader.h"
#include "book/lvvars.h"
#include "book/xhtml_file.h"
#include "platform/replacement_file.h"

namespace book {

bool IsCoverDocument(const std::vector<TReference>& references, const std::string& href) {
  for (const TReference& reference : references)
    if (reference.Type == "cover" && reference.Href == href) return true;
  return false;
}

namespace {

// The manifest items the spine names, in reading order; the cover document is left out. An
// itemref names the items whose id has its exact bytes, or, when none has, those whose id differs
// from it in the case of ASCII letters only.
std::vector<const TItem*> SpineItems(const TBookRun& run) {
  // The manifest's items by id, and by id with its ASCII letters upper-cased: looked up, not
  // scanned, so that the cost grows with the number of chapters, not with its square.
  std::unordered_map<std::string_view, std::vector<const TItem*>> by_id;
  std::unordered_map<std::string, std::vector<const TItem*>> by_folded_id;
  by_id.reserve(run.Items.size());
  by_folded_id.reserve(run.Items.size());
  for (const TItem& item : run.Items) {
    by_id[item.Id].push_back(&item);
    by_folded_id[AsciiUpperCase(item.Id)].push_back(&item);
  }
  std::vector<const TItem*> spine;
  for (const TItemRef& item_ref : run.ItemRefs) {
    auto named = by_id.find(item_ref.IdRef);
    const std::vector<const TItem*>* items = named != by_id.end() ? &named->second : nullptr;
    if (!items) {
      auto folded = by_folded_id.find(AsciiUpperCase(item_ref.IdRef));
      if (folded != by_folded_id.end()) items = &folded->second;
    }
    if (!items) continue;
    for (const TItem* item : *items)
      if (!IsCoverDocument(run.References, item->Href)) spine.push_back(item);
  }
  return spine;
}

TDocumentRole RoleOf(const TBookContents& contents, const std::string& href) {
  if (href != contents.Document) return TDocumentRole::Plain;
  return contents.Source == TContentsSource::Guide ? TDocumentRole::TableOfContents : TDocumentRole::Navigation;
}

// The marks of the entries that lead to the document's start, and of those whose element it does
// not have, which lead there too.
std::string StartMarks(const TDocumentTargets& targets) {
  std::vector<int> numbers = targets.AtStart;
  for (const auto& [id, entries] : targets.ById)
    for (const int number : entries)
      if (std::find(targets.Marked.begin(), targets.Marked.end(), number) == targets.Marked.end())
        numbers.push_back(number);
  std::sort(numbers.begin(), numbers.end());
  std::string marks;
  for (const int number : numbers) marks += LocalMark(number);
  return marks;
}

}  // namespace

TBookTextReport WriteBookText(TBookRun& run) {
  TBookTextReport report;
  platform::TReplacementFile output(run.OutputFile);
  TBookLines lines([&output](std::string_view bytes) { output.Write(bytes); });
  const std::vector<const TItem*> spine = SpineItems(run);
  const TBookContents contents = ReadContents(run, spine);
  // Contents that the spine does not show come first: the NCX's entries, or the contents document
  // (the guide's whole, the navigation document's toc) when the spine leaves it out.
  if (contents.Source == TContentsSource::Ncx) lines.AddText(NcxContentsList(run));
  const bool contents_first =
      !contents.Document.empty() &&
      std::none_of(spine.begin(), spine.end(), [&](const TItem* item) { return item->Href == contents.Document; });
  const TDocumentRole first_role = contents.Source == TContentsSource::Guide ? TDocumentRole::TableOfContents
                                                                            : TDocumentRole::NavigationOnly;
  std::vector<std::string> hrefs;
  if (contents_first) hrefs.push_back(contents.Document);
  for (const TItem* item : spine) hrefs.push_back(item->Href);
  std::string document, text;  // one document's bytes and text; their storage serves every document
  bool any_text = false, damaged = false;
  {
    TDocumentReader reader(run, std::move(hrefs));
    const auto convert = [&](const std::string& href, TDocumentRole role, bool in_spine) {
      const TDocumentReader::TResult result = reader.Next(document);
      damaged = damaged || result == TDocumentReader::TResult::Damaged;
      if (result != TDocumentReader::TResult::Read) return false;
      run.Targets = TargetsOf(run, contents, href);
      ConvertXhtmlDocument(run, document, role, text);
      if (role != TDocumentRole::NavigationOnly) lines.AddText(StartMarks(run.Targets));
      run.Targets = {};
      lines.AddText(text);
      // Only the spine's text counts: the contents alone make no book.
      if (in_spine) any_text = any_text || text.find_first_not_of(" \r\n\t") != std::string::npos;
      return true;
    };
    if (contents_first) convert(contents.Document, first_role, false);
    bool any_document = false;
    for (const TItem* item : spine) {
      if (convert(item->Href, RoleOf(contents, item->Href), true))
        any_document = true;
      else if (damaged)
        break;
      else
        report.UnreadDocuments.push_back(item->Href);
    }
    report.NoDocument = !any_document;
  }
  // A damaged archive gives no text, not part of one.
  if (damaged) {
    report.NoDocument = false;
    return report;
  }
  if (report.NoDocument) return report;
  if (!any_text) {
    report.NoText = true;
    return report;
  }
  if (run.ExtractImages) lines.AddImageList(run.Images);
  report.Written = output.Commit();
  return report;
}

}  // namespace book
