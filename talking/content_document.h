#pragma once
// What EPUB 3 asks of a content document that a book's XHTML may lack: UTF-8 said so, the HTML
// doctype without internal declarations, declared and HTML named entities written out, element
// names in lower case, paragraphs holding only phrasing content, no pragma HTML lacks, the
// epub:type of page breaks, notes and sidebars that only a role or a class marks, the
// namespaces declared; and the stylesheet of the talking book linked in the head.
#include <string_view>
#include <vector>

#include "talking/xhtml_edits.h"
#include "talking/xhtml_outline.h"

namespace talking {

// Adds the edits that make the outlined document (its text UTF-8) an EPUB 3 content document,
// linking `stylesheet` (nothing when empty).
void AddContentDocumentEdits(const TXhtmlOutline& outline, std::string_view stylesheet, std::vector<TEdit>& edits);

}  // namespace talking
