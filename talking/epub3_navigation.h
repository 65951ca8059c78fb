#pragma once
// The EPUB 3 navigation document of a book whose contents only an NCX gives: its entries as
// ordered lists nested by their levels, each linking where its NCX entry does. The document is
// written beside the NCX, so the links keep the NCX's hrefs.
#include <string>
#include <vector>

#include "talking/book_contents.h"

namespace talking {

// `title` and the entries' titles are Windows-1252 (an entry's title as the NCX writes it is taken
// when it is plain UTF-8), `language` the book's.
std::string NavigationDocument(const std::string& title, const std::string& language,
                               const std::vector<TContentsLink>& links);

}  // namespace talking
