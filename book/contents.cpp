/*
 * Chooses the source of the book's contents, numbers the entries that lead into the spine and
 * hands each document the marks it needs. ReadContents has to run first: it fills run.Locals and
 * the TBookContents from which TargetsOf then picks the entries of one document. Documents are
 * matched as strings, so spine items, links and queried hrefs all pass through ResolveHref to get
 * the same decoded and normalised form. NcxContentsList prints the same run.Locals as text.
 */
#include "book/contents.h"

#include <algorithm>
#include <unordered_set>

#include "book/book_names.h"
#include "book/bookfiles.h"
#include "book/lvvars.h"
#include "book/path_parts.h"
#include "book/text_encoding.h"
#include "book/xhtml_file.h"
#include "platform/strings.h"

namespace book {

namespace {

// The path with its "." and empty segments dropped and each ".." taking the segment before it.
std::string Normalised(std::string_view path) {
  // A ".." with nothing before it is dropped, not refused: "../a/./b" gives "a/b", and "a/b/../c"
  // gives "a/c".
  std::vector<std::string_view> segments;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
  }
  std::string joined;
  for (const std::string_view segment : segments) {
    if (!joined.empty()) joined += '/';
    joined += segment;
  }
  return joined;
}

// Collects the links of a contents document without writing its text, and without counting its
// images.
bool CollectLinks(TBookRun& run, const std::string& href, TDocumentRole role, std::vector<TContentsLink>& links,
                  std::vector<TContentsLink>& page_links) {
  std::string bytes, text;
  if (!ReadManifestFile(run, href, bytes)) return false;
  // The conversion is run only for its links, so the image state is saved here and put back
  // afterwards; otherwise these images would count again when the document is converted for the
  // text. Targets is cleared afterwards because it points at the caller's vectors.
  const std::vector<TImagem> images = run.Images;
  const int image_count = run.ImageCount;
  run.Targets = {};
  run.Targets.Links = &links;
  run.Targets.PageLinks = &page_links;
  ConvertXhtmlDocument(run, bytes, role, text);
  run.Targets = {};
  run.Images = images;
  run.ImageCount = image_count;
  return true;
}

}  // namespace

THrefTarget ResolveHref(std::string_view base, std::string_view href) {
  THrefTarget target;
  // The fragment is cut off before decoding, so "%23" stays part of the path. From
  // "Text/nav.xhtml", "c%201.xhtml#s2" leads to document "Text/c 1.xhtml" and fragment "s2", and a
  // bare "#s2" to the base document itself.
  const size_t hash = href.find('#');
  if (hash != std::string_view::npos) target.Fragment = platform::PercentDecode(href.substr(hash + 1));
  const std::string_view path = href.substr(0, hash);
  const std::string_view base_document = base.substr(0, base.find('#'));
  if (path.empty())
    target.Document = Normalised(platform::PercentDecode(base_document));
  else if (path.find(':') != std::string_view::npos)  // another scheme: outside the book
    target.Document = path;
  else if (path.front() == '/')
    target.Document = Normalised(platform::PercentDecode(path));
  else
    target.Document = Normalised(platform::PercentDecode(FolderOf(std::string(base_document)) + std::string(path)));
  return target;
}

TBookContents ReadContents(TBookRun& run, const std::vector<const TItem*>& spine) {
  TBookContents contents;
  std::unordered_set<std::string> spine_documents;
  for (const TItem* item : spine) spine_documents.insert(ResolveHref("", item->Href).Document);
  const auto add = [&](std::string_view base, std::string_view href, std::string title) {
    THrefTarget target = ResolveHref(base, href);
    // An entry outside the spine gets 0 and uses up no number, so the numbers in run.Locals have
    // no gaps.
    if (!spine_documents.contains(target.Document)) return 0;
    const int number = static_cast<int>(run.Locals.size()) + 1;
    run.Locals.push_back({std::to_string(number), std::move(target.Fragment), std::move(target.Document), std::move(title)});
    return number;
  };

  std::vector<TContentsLink> links, page_links, navigation_links;
  // A source whose document cannot be read gives way to the next one; a document that is read but
  // holds no links is still the source.
  if (!run.TocHref.empty() && CollectLinks(run, run.TocHref, TDocumentRole::TableOfContents, links, page_links)) {
    contents.Source = TContentsSource::Guide;
    contents.Document = run.TocHref;
  } else if (!run.NavHref.empty() && CollectLinks(run, run.NavHref, TDocumentRole::Navigation, links, page_links)) {
    contents.Source = TContentsSource::Navigation;
    contents.Document = run.NavHref;
  } else if (!run.NavPoints.empty()) {
    contents.Source = TContentsSource::Ncx;
  }
  // The page list is the navigation document's, whatever gives the contents.
  if (contents.Source != TContentsSource::Navigation) {
    page_links.clear();
    if (!run.NavHref.empty()) CollectLinks(run, run.NavHref, TDocumentRole::Navigation, navigation_links, page_links);
  }

  // Zeros are stored too, because the numbers are matched to the contents links by position.
  for (const TContentsLink& link : links) contents.LinkNumbers.push_back(add(contents.Document, link.Href, link.Text));
  if (contents.Source == TContentsSource::Ncx) {
    for (const TNavPoint& point : run.NavPoints) {
      std::string title;
      AppendCp1252Text(run.Encoding, point.Text, title);
      add("toc.ncx", point.Src, std::move(title));
    }
  }
  for (const TContentsLink& link : page_links) {
    THrefTarget target = ResolveHref(run.NavHref, link.Href);
    // A page needs an id to be placed at and a label to show, so links lacking either are left
    // out.
    if (!target.Fragment.empty() && !link.Text.empty())
      contents.Pages.push_back({std::move(target.Document), std::move(target.Fragment), link.Text});
  }
  return contents;
}

TDocumentTargets TargetsOf(const TBookRun& run, const TBookContents& contents, const std::string& href) {
  TDocumentTargets targets;
  const std::string document = ResolveHref("", href).Document;
  for (const TLocal& local : run.Locals) {
    if (local.Document != document) continue;
    const int number = std::stoi(local.Number);
    if (local.Id.empty())
      targets.AtStart.push_back(number);
    else
      targets.ById[local.Id].push_back(number);
  }
  // The first label given to an id is kept, whereas one id can carry several entry numbers.
  for (const TBookContents::TPage& page : contents.Pages)
    if (page.Document == document) targets.PagesById.emplace(page.Id, page.Label);
  // Compares the hrefs as written, since contents.Document is a copy of the run's own href.
  if (contents.Source != TContentsSource::Ncx && !contents.Document.empty() && href == contents.Document)
    targets.LinkNumbers = contents.LinkNumbers;
  return targets;
}

std::string NcxContentsList(const TBookRun& run) {
  std::string list;
  // Takes every entry whatever its source, so the caller decides when the list is wanted. Two
  // entries give "\r\n. A (Local 1)\r\n. B (Local 2)\r\n"; without entries the result stays empty.
  for (const TLocal& local : run.Locals) {
    list += "\r\n. ";
    list += local.Title;
    list += " (Local " + local.Number + ")";
  }
  if (!list.empty()) list += "\r\n";
  return list;
}

}  // namespace book
