#include "book/lvtrataHTML.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "book/book_lines.h"
#include "book/bookfiles.h"
#include "book/document_read_ahead.h"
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

// The manifest items the spine names, in reading order; the cover document is left out.
std::vector<const TItem*> SpineItems(const TBookRun& run) {
  std::vector<std::string> itemIds;
  itemIds.reserve(run.Items.size());
  for (const TItem& item : run.Items) itemIds.push_back(UpperCase(item.Id));
  std::vector<const TItem*> spine;
  for (const TItemRef& itemRef : run.ItemRefs) {
    const std::string wanted = UpperCase(itemRef.IdRef);
    for (size_t i = 0; i < run.Items.size(); ++i)
      if (itemIds[i] == wanted && !IsCoverDocument(run.References, run.Items[i].Href)) spine.push_back(&run.Items[i]);
  }
  return spine;
}

TDocumentRole RoleOf(const TBookRun& run, const std::string& href) {
  if (href == run.TocHref) return TDocumentRole::TableOfContents;
  if (!run.NavHref.empty() && href == run.NavHref) return TDocumentRole::Navigation;
  return TDocumentRole::Plain;
}

}  // namespace

TBookTextReport WriteBookText(TBookRun& run) {
  TBookTextReport report;
  const std::vector<const TItem*> spine = SpineItems(run);
  // A navigation document outside the spine still gives the contents and targets, first.
  std::vector<std::pair<std::string, TDocumentRole>> documents;
  if (!run.NavHref.empty() &&
      std::none_of(spine.begin(), spine.end(), [&](const TItem* item) { return item->Href == run.NavHref; }))
    documents.emplace_back(run.NavHref, TDocumentRole::NavigationOnly);
  for (const TItem* item : spine) documents.emplace_back(item->Href, RoleOf(run, item->Href));
  std::vector<std::string> paths;
  for (const auto& [href, role] : documents) paths.push_back(FindManifestFile(run, href).value_or(""));

  platform::TReplacementFile output(run.OutputFile);
  TBookLines lines([&output](std::string_view bytes) { output.Write(bytes); });
  TDocumentReadAhead readAhead(std::move(paths), run.Encoding);
  std::string text;  // one document's text; its storage serves every document
  bool anyDocument = false, anyText = false;
  for (const auto& [href, role] : documents) {
    TXhtmlConversion conversion(run, role, text);
    if (!readAhead.NextDocument([&](std::string&& piece) { conversion.Feed(piece); })) {
      if (role != TDocumentRole::NavigationOnly) report.UnreadDocuments.push_back(href);
      continue;
    }
    conversion.Finish();
    lines.AddText(text);
    anyDocument = anyDocument || role != TDocumentRole::NavigationOnly;
    anyText = anyText || text.find_first_not_of(" \r\n\t") != std::string::npos;
  }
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
