#pragma once
// The media overlay of one content document of an EPUB 3 talking book: a par per phrase of the
// document, its text the phrase's element and its audio the phrase's clip in its section's file.
// A phrase without an element of its own (its text lies in the element of the phrase before
// it) lends its clip to the par of the phrase before it in the same audio file, else to the one
// after, so that the audio keeps no gap and the highlight stays on the text being read. The
// phrases of an audio file none of which has an element here (the book's title, a title taken
// from the contents) get a par of their own, shown at the next element, else at the last.
#include <cstdint>
#include <string>
#include <vector>

#include "talking/book_structure.h"
#include "talking/daisy_book.h"

namespace talking {

// A phrase of the document or a par of its overlay: its section, kind, clip and element id
// (empty when a phrase has no element).
struct TOverlayPar {
  std::size_t Section = 0;
  TPhraseKind Kind = TPhraseKind::Text;
  TClip Clip;
  std::string Id;
};

// The pars of a document's phrases, in reading order; none when no phrase has an element.
std::vector<TOverlayPar> OverlayPars(const std::vector<TOverlayPar>& phrases);

// The sum of the pars' clips, in milliseconds as the overlay writes them.
std::uint64_t OverlayMilliseconds(const std::vector<TOverlayPar>& pars, const std::vector<TSectionAudio>& audio);

// The SMIL 3.0 overlay, its sequence starting at the first par's text: `document` is the content
// document's href from the overlay, `audio_folder` the href of the audio files' folder from it
// ("" when they lie beside it).
std::string OverlayDocument(const std::string& document, const std::string& audio_folder,
                            const std::vector<TOverlayPar>& pars, const std::vector<TSectionAudio>& audio);

}  // namespace talking
