#include "book/lvtrataHTML.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "book/book_archive.h"
#include "book/book_lines.h"
#include "book/contents.h"
#include "book/bookfiles.h"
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
  std::vector<const TItem*> spine;
  for (const TItemRef& itemRef : run.ItemRefs) {
    const auto named = [&](auto same) {
      bool any = false;
      for (const TItem& item : run.Items) {
        if (!same(item.Id)) continue;
        any = true;
        if (!IsCoverDocument(run.References, item.Href)) spine.push_back(&item);
      }
      return any;
    };
    const std::string wanted = AsciiUpperCase(itemRef.IdRef);
    if (!named([&](const std::string& id) { return id == itemRef.IdRef; }))
      named([&](const std::string& id) { return AsciiUpperCase(id) == wanted; });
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
  std::string document, text;  // one document's bytes and text; their storage serves every document
  bool anyText = false;
  const std::vector<const TItem*> spine = SpineItems(run);
  const TBookContents contents = ReadContents(run, spine);
  const auto convert = [&](const std::string& href, TDocumentRole role) {
    if (!ReadManifestFile(run, href, document)) return false;
    run.Targets = TargetsOf(run, contents, href);
    ConvertXhtmlDocument(run, document, role, text);
    if (role != TDocumentRole::NavigationOnly) lines.AddText(StartMarks(run.Targets));
    run.Targets = {};
    lines.AddText(text);
    anyText = anyText || text.find_first_not_of(" \r\n\t") != std::string::npos;
    return true;
  };
  // Contents that the spine does not show come first: the NCX's entries, or the toc of a
  // navigation document outside the spine.
  if (contents.Source == TContentsSource::Ncx) lines.AddText(NcxContentsList(run));
  if (contents.Source == TContentsSource::Navigation &&
      std::none_of(spine.begin(), spine.end(), [&](const TItem* item) { return item->Href == run.NavHref; }))
    convert(run.NavHref, TDocumentRole::NavigationOnly);
  bool anyDocument = false;
  for (const TItem* item : spine) {
    if (convert(item->Href, RoleOf(contents, item->Href)))
      anyDocument = true;
    else if (run.Archive && run.Archive->Fault() != TArchiveFault::None)
      break;
    else
      report.UnreadDocuments.push_back(item->Href);
  }
  // A damaged archive gives no text, not part of one.
  if (run.Archive && run.Archive->Fault() != TArchiveFault::None) return report;
  if (!anyDocument) {
    report.NoDocument = true;
    return report;
  }
  if (!anyText) {
    report.NoText = true;
    return report;
  }
  if (run.ExtractImages) lines.AddImageList(run.Images);
  report.Written = output.Commit();
  return report;
}

}  // namespace book
