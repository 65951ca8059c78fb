#pragma once
// The package document of an EPUB 3 talking book, made from the book's own: version 3.0, its
// metadata kept (the attributes an EPUB 2 package gives them in the OPF namespace turned into
// refining meta elements or left out), the items whose files are missing left out with their
// spine entries, each item's properties and media overlay as the book now has them, and the
// talking book's items and metadata added.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace talking {

struct TManifestItem {
  std::string Id, Href, MediaType, Properties;  // UTF-8, hrefs as the package writes them
};

struct TPackageDocument {
  std::string Version;
  std::vector<TManifestItem> Items;
  std::vector<std::string> Spine;  // the items' ids in reading order
  std::string Toc;                 // the NCX's id, from the spine
};

TPackageDocument ReadPackage(std::string_view opf);

struct TPackageChanges {
  std::function<bool(std::string_view href)> Present;  // whether the book holds the file an href names
  std::map<std::string, std::string> Overlays;         // item id -> its overlay's item id
  std::map<std::string, std::string> Properties;       // item id -> its properties from now on
  std::vector<TManifestItem> Added;
  std::string Metadata;  // elements added to the metadata, written
};

// The package document rewritten, in UTF-8.
std::string RewritePackage(std::string_view opf, const TPackageChanges& changes);

}  // namespace talking
