#pragma once
// What a reader sees of an EPUB, read with libxml2 (independently of the converter's own XML
// reader and XHTML scanner): the text of each spine document in reading order.
//
// The container names the package document (its first rootfile); the spine gives the documents,
// whose hrefs are percent-decoded and taken relative to the package document. A spine document
// that the guide names as the cover is left out, as the converter leaves it out. Entities are
// resolved: the XML ones, those the document declares, and the HTML named character references
// (the table the converter uses), which XHTML documents take from their DTD.
//
// Of a document's text, what a browser does not show is left out: the head (title included),
// scripts, styles, templates, and the title and description of SVG drawings. Attribute values
// (alt texts among them) are no text. The text of an inline element (a, b, i, em, span, sub,
// sup, tspan ...) runs on with its neighbours; every other element, br and img among them,
// starts and ends on a line of its own, as a browser sets it apart.
#include <string>
#include <vector>

namespace recall {

struct TSpineDocument {
  std::string Path;
  std::string Text;  // UTF-8
};

// The spine documents of the book extracted into `folder`; false with `error` set when the
// package or one of its documents cannot be read or is not well-formed.
bool ReadBookText(const std::string& folder, std::vector<TSpineDocument>& documents, std::string& error);

// The text a reader sees in one XHTML or SVG document.
bool ReadDocumentText(const std::string& path, std::string& text, std::string& error);

}  // namespace recall
