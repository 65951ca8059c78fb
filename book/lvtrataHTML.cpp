#include "book/lvtrataHTML.h"

#include <optional>
#include <string_view>

#include "book/book_lines.h"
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

TBookTextReport WriteBookText(TBookRun& run) {
  TBookTextReport report;
  platform::TReplacementFile output(run.OutputFile);
  TBookLines lines([&output](std::string_view bytes) { output.Write(bytes); });
  std::vector<std::string> itemIds;
  itemIds.reserve(run.Items.size());
  for (const TItem& item : run.Items) itemIds.push_back(UpperCase(item.Id));
  std::string text;  // one document's text; its storage serves every document
  bool anyText = false;
  for (const TItemRef& itemRef : run.ItemRefs) {
    const std::string wanted = UpperCase(itemRef.IdRef);
    for (size_t i = 0; i < run.Items.size(); ++i) {
      const TItem& item = run.Items[i];
      if (itemIds[i] != wanted || IsCoverDocument(run.References, item.Href)) continue;
      std::optional<std::string> path = FindManifestFile(run, item.Href);
      if (!path || !ConvertXhtmlFile(run, *path, item.Href == run.TocHref, text)) {
        report.UnreadDocuments.push_back(item.Href);
        continue;
      }
      lines.AddText(text);
      anyText = anyText || text.find_first_not_of(" \r\n\t") != std::string::npos;
    }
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
