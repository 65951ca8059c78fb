// The EPUB form's steps over a book's package document: read, rewritten as an EPUB 3 package with
// an overlay and a property on its items and one item added, and its hrefs to files with blanks
// written anew.
#include <cstdint>
#include <set>
#include <string>

#include "talking/epub3_names.h"
#include "talking/epub3_package.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view opf = fuzz::AsText(data, size);
  const talking::TPackageDocument package = talking::ReadPackage(opf);
  talking::TPackageChanges changes;
  changes.Present = [](std::string_view href) { return href.size() % 3 != 0; };
  std::set<std::string> names;
  for (const talking::TManifestItem& item : package.Items) {
    changes.Overlays[item.Id] = "mo-" + item.Id;
    changes.Properties[item.Id] = "svg";
    names.insert("OEBPS/" + item.Href);
  }
  changes.Added.push_back({"livraud-mo-1", "falado/mo1.smil", "application/smil+xml", ""});
  changes.Metadata = "<meta property=\"dcterms:modified\">2027-01-03T13:30:00Z</meta>\n";
  const std::string rewritten = talking::RewritePackage(opf, changes);
  const talking::TEpubNames renamed(names);
  renamed.Rewritten(rewritten, "OEBPS/content.opf", [](std::string_view base, std::string_view href) {
    return std::string(base.substr(0, base.rfind('/') + 1)) + std::string(href);
  });
  talking::ReadPackage(rewritten);
  return 0;
}
