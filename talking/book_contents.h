#pragma once
// What a talking book takes from a book's package and contents documents: the Dublin Core
// metadata, and the contents' entries with their nesting (the NCX's navPoints, or the ordered
// lists of the EPUB 3 navigation document's "toc" nav). Text is Windows-1252; hrefs are as the
// document writes them, in UTF-8.
#include <string>
#include <string_view>
#include <vector>

#include "talking/daisy_book.h"

namespace talking {

struct TContentsLink {
  std::string Href;
  int Level = 1;
  std::string Title;
  std::string TitleMarkup;  // of an NCX entry: its text as the NCX writes it, references kept
};

std::vector<TContentsLink> ReadNcxContents(std::string_view ncx);
std::vector<TContentsLink> ReadNavContents(std::string_view nav);

// Title, first creator, the identifier the package names as unique (else the first), language,
// publisher and date, and the manifest id an EPUB 2 cover meta names; Narrator stays empty.
TBookMetadata ReadPackageMetadata(std::string_view opf);

}  // namespace talking
