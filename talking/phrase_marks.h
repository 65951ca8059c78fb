#pragma once
// A book's XHTML document made into an EPUB 3 content document whose phrases each have an element
// with an id, so that a reading system highlights the sentence its voice reads: each phrase's text
// wrapped in a span (inside its heading, around whole inline elements when the sentence starts in
// one and ends outside it), the id put on the img of an image's description and on the page
// break of a page number. Inline markup stays as it was; what changes is what EPUB 3 asks of a
// content document: UTF-8, `<!DOCTYPE html>` without internal declarations (declared and HTML
// named entities written out), epub:type on page breaks, notes and sidebars that only a role or
// a class marks, the epub namespace declared where it is used.
#include <string>
#include <string_view>
#include <vector>

#include "talking/book_structure.h"

namespace talking {

struct TMarkedDocument {
  std::string Xhtml;             // UTF-8
  std::vector<std::string> Ids;  // one per phrase given, in the same order
};

// `xhtml`: the document's bytes exactly as given to TStructureReader::ReadDocument; `phrases`: the
// source ranges of that document's phrases in reading order (their Document is not looked at);
// `stylesheet`: an href relative to the document, linked in its head (nothing linked when empty).
// Ids[i] names the element holding phrase i's text, unique in the document and never one the
// document had for another element (an img or page break keeps its own id). Ids[i] is empty when
// phrase i has no element of its own: either its text shares the element of the closest earlier
// phrase with an id (a sentence that begins inside the inline element where the one before ends,
// a table row read as more than one phrase), and its audio belongs with that phrase's; or no
// element can hold it (its range is none, or lies outside the document's elements).
TMarkedDocument MarkPhrases(std::string_view xhtml, const std::vector<TSourceRange>& phrases,
                            std::string_view stylesheet);

}  // namespace talking
