/*
 * Turns a document's phrases into pars and writes them as SMIL. OverlayPars comes first and joins
 * clips without an element to neighbouring pars; OverlayMilliseconds and OverlayDocument then work
 * on its result. Both find a par's file by its Section, which must be a valid index into the audio
 * list, and use that file's own rate.
 */
#include "talking/epub3_overlay.h"

#include <optional>

#include "talking/markup_text.h"

namespace talking {
namespace {

// The structural name a reading system skips a par by.
const char* SkippableType(TPhraseKind kind) {
  switch (kind) {
    case TPhraseKind::Page: return "pagebreak";
    case TPhraseKind::Note: return "note";
    case TPhraseKind::Sidebar: return "sidebar";
    // With nullptr OverlayDocument writes no epub:type.
    default: return nullptr;
  }
}

}  // namespace

std::vector<TOverlayPar> OverlayPars(const std::vector<TOverlayPar>& phrases) {
  std::vector<TOverlayPar> pars;
  std::optional<TOverlayPar> lent;  // phrases at a file's start without an element, waiting for a par
  std::vector<TOverlayPar> unshown;  // files none of whose phrases here has an element
  auto shown_at = [&](const std::string& id) {
    for (TOverlayPar& par : unshown) {
      par.Id = id;
      pars.push_back(std::move(par));
    }
    unshown.clear();
  };
  for (const TOverlayPar& phrase : phrases) {
    // A clip lies in one file, so phrases waiting in another section cannot join this phrase's
    // par.
    if (lent && lent->Section != phrase.Section) {
      unshown.push_back(*lent);
      lent.reset();
    }
    if (!phrase.Id.empty()) {
      shown_at(phrase.Id);
      pars.push_back(phrase);
      // With a waiting clip of 0 to 100 and this phrase's of 100 to 300, the par plays 0 to 300.
      if (lent) pars.back().Clip.Begin = lent->Clip.Begin;
      lent.reset();
    } else if (!lent && !pars.empty() && pars.back().Section == phrase.Section) {
      // Only the end moves: the par keeps the Id and Kind of the phrase that has the element.
      pars.back().Clip.End = phrase.Clip.End;
    } else if (lent) {
      lent->Clip.End = phrase.Clip.End;
    } else {
      lent = phrase;
    }
  }
  if (lent) unshown.push_back(*lent);
  if (!pars.empty()) shown_at(pars.back().Id);
  return pars;
}

std::uint64_t OverlayMilliseconds(const std::vector<TOverlayPar>& pars, const std::vector<TSectionAudio>& audio) {
  std::uint64_t ms = 0;
  for (const TOverlayPar& par : pars) {
    const int rate = audio[par.Section].Rate;
    // Each end is converted by itself, as OverlayDocument writes each by itself; converting the
    // length instead could round to another sum.
    ms += Milliseconds(par.Clip.End, rate) - Milliseconds(par.Clip.Begin, rate);
  }
  return ms;
}

std::string OverlayDocument(const std::string& document, const std::string& audio_folder,
                            const std::vector<TOverlayPar>& pars, const std::vector<TSectionAudio>& audio) {
  std::string smil =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<smil xmlns=\"http://www.w3.org/ns/SMIL\" xmlns:epub=\"http://www.idpf.org/2007/ops\" version=\"3.0\">\n"
      "<body>\n<seq id=\"seq1\" epub:textref=\"" + EscapedUtf8(document + "#" + (pars.empty() ? "" : pars.front().Id)) +
      "\">\n";
  for (std::size_t n = 0; n < pars.size(); ++n) {
    const TOverlayPar& par = pars[n];
    const TSectionAudio& file = audio[par.Section];
    smil += "<par id=\"par" + std::to_string(n + 1) + "\"";
    if (const char* type = SkippableType(par.Kind)) smil += std::string(" epub:type=\"") + type + "\"";
    smil += "><text src=\"" + EscapedUtf8(document + "#" + par.Id) + "\"/><audio src=\"" +
            EscapedUtf8(audio_folder + file.File) + "\" clipBegin=\"" + Seconds(par.Clip.Begin, file.Rate) +
            "\" clipEnd=\"" + Seconds(par.Clip.End, file.Rate) + "\"/></par>\n";
  }
  smil += "</seq>\n</body>\n</smil>\n";
  return smil;
}

}  // namespace talking
