// The check of an EPUB 3 book's media overlays.
#include "talking/overlay_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

#include "platform/paths.h"
#include "platform/strings.h"
#include "talking/clock_value.h"
#include "talking/xml_elements.h"
#include "talking/zip_entries.h"

namespace talking {
namespace {

constexpr std::string_view kOverlayType = "application/smil+xml";
constexpr double kDurationSlack = 0.050;
// Without this allowance, rounding alone could make adjoining clips seem to overlap or the last
// clip seem to pass its file's end.
constexpr double kClipSlack = 0.002;  // clock values are written to the millisecond

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f s", seconds);
  return text;
}

// The element's name without its namespace prefix ("opf:item" is an item).
std::string_view LocalName(const TXmlElement& element) {
  std::string_view name = element.Name;
  // Without a colon, find gives npos, and npos + 1 wraps to 0, so the whole name is kept.
  return name.substr(name.find(':') + 1);
}

// An absent attribute and an empty one look the same to callers.
std::string Attribute(const TXmlElement& element, const std::string& name) {
  auto found = element.Attributes.find(name);
  return found == element.Attributes.end() ? "" : found->second;
}

struct TReference {
  std::string Path;  // the archive's entry name
  std::string Fragment;
};

// Where a reference made in the entry `from` leads; nothing for one outside the book (another
// scheme, an absolute path, a step above the top).
std::optional<TReference> Resolve(const std::string& from, std::string_view href) {
  std::size_t hash = href.find('#');
  std::string_view path = href.substr(0, hash);
  TReference reference{"", hash == std::string_view::npos ? "" : platform::PercentDecode(href.substr(hash + 1))};
  // A bare "#p1" points into the entry that makes the reference.
  if (path.empty()) {
    reference.Path = from;
    return reference;
  }
  if (path.front() == '/' || path.find(':') < path.find('/')) return std::nullopt;
  std::vector<std::string> steps;
  std::string joined = platform::FolderOf(from) + platform::PercentDecode(path);
  // Walks the joined path step by step, dropping empty and "." steps: "OEBPS/smil/../text/b.xhtml"
  // becomes "OEBPS/text/b.xhtml". The last step has no slash after it, so slash is set to the
  // length and the next start lies beyond it, which ends the loop.
  for (std::size_t at = 0; at <= joined.size();) {
    std::size_t slash = std::min(joined.find('/', at), joined.size());
    std::string step = joined.substr(at, slash - at);
    at = slash + 1;
    if (step == "..") {
      if (steps.empty()) return std::nullopt;
      steps.pop_back();
    } else if (!step.empty() && step != ".") {
      steps.push_back(step);
    }
  }
  for (const std::string& step : steps) reference.Path += (reference.Path.empty() ? "" : "/") + step;
  return reference;
}

// Path is empty when the href leads outside the book; Overlay is the id in media-overlay, empty
// when the item names none.
struct TItem {
  std::string Id, Path, MediaType, Overlay;
};

struct TPackage {
  std::string Path;
  std::vector<TItem> Items;                        // in the manifest's order
  std::vector<std::string> Spine;                  // item ids
  std::map<std::string, std::string> Durations;    // "#id" of the overlay ("" the book's) -> clock value
};

// Serves one Run: the package is read first, then the overlays are put in order, then each is
// checked against its clips and texts. Problems gather along the way instead of stopping the
// check. Where the clips of each audio file end is remembered across overlays, so checking them in
// another order would report false overlaps.
class TOverlayChecker {
 public:
  TOverlayChecker(const TZipEntries& book, const TDecodedSeconds& decoded_seconds)
      : book_(book), decoded_seconds_(decoded_seconds) {}

  TOverlayReport Run() {
    std::optional<std::string> why = ReadPackage();
    // Only a failure here makes the report unreadable; whatever is found later leaves Readable
    // true.
    if (why) return {false, {*why}};
    std::vector<const TItem*> overlays = OverlaysInReadingOrder();
    if (overlays.empty()) Problem("the book has no media overlays");
    std::optional<double> total = 0.0;
    for (const TItem* overlay : overlays) {
      std::optional<double> clips = CheckOverlay(*overlay);
      if (clips) CheckDuration(overlay->Id, "#" + overlay->Id, *clips);
      // One unknown length makes the total unknown for good: 10 s, unknown, 5 s gives nothing, not
      // 15 s. The book's duration is then not compared with a sum that lacks a part.
      total = total && clips ? std::optional<double>(*total + *clips) : std::nullopt;
    }
    if (!overlays.empty() && total) CheckDuration("the book", "", *total);
    for (const auto& [refines, value] : package_.Durations) {
      // A refines value without "#" finds no item and is reported; the empty one is the book's own
      // duration and is exempt.
      const TItem* item = refines.starts_with("#") ? Item(refines.substr(1)) : nullptr;
      if (!refines.empty() && (!item || item->MediaType != kOverlayType))
        Problem(package_.Path + " gives " + refines + " a media:duration, but it is no overlay");
    }
    return {true, std::move(problems_)};
  }

 private:
  void Problem(std::string text) { problems_.push_back(std::move(text)); }

  // Fills package_ and returns nothing on success, else the reason it could not.
  std::optional<std::string> ReadPackage() {
    const std::string container_path = "META-INF/container.xml";
    std::optional<std::string> container = book_.Read(container_path);
    if (!container) return container_path + " is not in the book";
    TXmlElements rootfiles = ReadXmlElements(*container, container_path, {"full-path", "media-type"});
    if (!rootfiles.Read) return container_path + " " + rootfiles.Problem;
    for (const TXmlElement& element : rootfiles.Elements)
      if (LocalName(element) == "rootfile" && Attribute(element, "media-type") == "application/oebps-package+xml") {
        // The first package document listed is the one checked; later ones are ignored.
        package_.Path = Attribute(element, "full-path");
        break;
      }
    if (package_.Path.empty()) return container_path + " names no package document";
    std::optional<std::string> bytes = book_.Read(package_.Path);
    if (!bytes) return "the package document " + package_.Path + " is not in the book";
    TXmlElements package =
        ReadXmlElements(*bytes, package_.Path, {"id", "href", "media-type", "media-overlay", "idref", "property", "refines"});
    if (!package.Read) return package_.Path + " " + package.Problem;
    for (const TXmlElement& element : package.Elements) {
      if (LocalName(element) == "item") {
        std::optional<TReference> path = Resolve(package_.Path, Attribute(element, "href"));
        // An item whose href does not resolve still keeps its place, so that ids naming it are
        // found.
        package_.Items.push_back({Attribute(element, "id"), path ? path->Path : "", Attribute(element, "media-type"),
                                  Attribute(element, "media-overlay")});
      } else if (LocalName(element) == "itemref") {
        package_.Spine.push_back(Attribute(element, "idref"));
      } else if (LocalName(element) == "meta" && Attribute(element, "property") == "media:duration") {
        // A later duration with the same refines replaces the earlier one.
        package_.Durations[Attribute(element, "refines")] = element.Text;
      }
    }
    return std::nullopt;
  }

  // The pointer leads into package_.Items, so that vector must not grow once ReadPackage is done.
  // With duplicate ids the first item wins.
  const TItem* Item(const std::string& id) const {
    for (const TItem& item : package_.Items)
      if (item.Id == id) return &item;
    return nullptr;
  }

  // The overlays the spine's documents name, in its order, then the others the manifest lists.
  std::vector<const TItem*> OverlaysInReadingOrder() {
    std::vector<const TItem*> overlays;
    std::set<std::string> listed;
    auto add = [&](const TItem& overlay) {
      // Documents may share an overlay. Listing it twice would count its clips twice in the total
      // and make them overlap themselves.
      if (listed.insert(overlay.Id).second) overlays.push_back(&overlay);
    };
    for (const TItem& item : package_.Items) {
      if (item.Overlay.empty()) continue;
      // Recorded for the whole manifest before any overlay is checked, because CheckText compares
      // against the complete set.
      narrated_[item.Overlay].insert(item.Path);
      const TItem* overlay = Item(item.Overlay);
      if (!overlay)
        Problem(item.Path + " names the overlay " + item.Overlay + ", which the manifest lacks");
      else if (overlay->MediaType != kOverlayType)
        Problem(item.Path + " names " + item.Overlay + " as its overlay, which is no " + std::string(kOverlayType));
    }
    for (const std::string& id : package_.Spine) {
      const TItem* item = Item(id);
      // A spine id missing from the manifest, or a document without an overlay, is passed over
      // silently.
      const TItem* overlay = item && !item->Overlay.empty() ? Item(item->Overlay) : nullptr;
      if (overlay && overlay->MediaType == kOverlayType) add(*overlay);
    }
    for (const TItem& item : package_.Items)
      if (item.MediaType == kOverlayType) add(item);
    return overlays;
  }

  // The seconds its clips add up to; nothing when it cannot be read or a clip's length is unknown.
  std::optional<double> CheckOverlay(const TItem& overlay) {
    std::optional<std::string> bytes = book_.Read(overlay.Path);
    if (!bytes) {
      Problem("the overlay " + overlay.Id + ", " + overlay.Path + ", is not in the book");
      return std::nullopt;
    }
    TXmlElements smil = ReadXmlElements(*bytes, overlay.Path, {"src", "clipBegin", "clipEnd", "epub:textref"});
    if (!smil.Read) {
      Problem(overlay.Path + " " + smil.Problem);
      return std::nullopt;
    }
    // As with the book's total, one clip of unknown length makes the whole sum unknown, though the
    // remaining clips are still checked.
    std::optional<double> clips = 0.0;
    const std::vector<TXmlElement>& elements = smil.Elements;
    for (std::size_t i = 0; i < elements.size(); ++i) {
      const TXmlElement& element = elements[i];
      std::string textref = Attribute(element, "epub:textref");
      // A body or seq may refer to a whole document, so a reference without a fragment is accepted
      // here.
      if ((LocalName(element) == "body" || LocalName(element) == "seq") && !textref.empty())
        CheckText(overlay, textref, false);
      if (LocalName(element) != "par") continue;
      std::vector<const TXmlElement*> texts, audios;
      // Relies on the elements standing in document order: those after the par that are deeper
      // than it are its descendants. For a par at depth 3, those at depth 4 are its children,
      // those at depth 5 are skipped, and the next one at depth 3 ends the scan.
      for (std::size_t k = i + 1; k < elements.size() && elements[k].Depth > element.Depth; ++k) {
        if (elements[k].Depth != element.Depth + 1) continue;
        if (LocalName(elements[k]) == "text") texts.push_back(&elements[k]);
        if (LocalName(elements[k]) == "audio") audios.push_back(&elements[k]);
      }
      // A wrong count is reported, but the texts and audios that were found are still checked
      // below.
      if (texts.size() != 1) Problem(overlay.Path + " has a par without one text");
      if (audios.size() > 1) Problem(overlay.Path + " has a par with more than one audio");
      for (const TXmlElement* text : texts) CheckText(overlay, Attribute(*text, "src"), true);
      for (const TXmlElement* audio : audios) {
        std::optional<double> clip = CheckClip(overlay.Path, *audio);
        clips = clips && clip ? std::optional<double>(*clips + *clip) : std::nullopt;
      }
    }
    return clips;
  }

  // A text the overlay shows is an element of the content document it narrates.
  void CheckText(const TItem& overlay, const std::string& src, bool names_element) {
    // With names_element set, "a.xhtml" alone is a problem, since a phrase must point at an id;
    // without it, only a fragment that is given must exist.
    std::optional<TReference> reference = Resolve(overlay.Path, src);
    const TXmlElements* document = reference ? Document(reference->Path) : nullptr;
    // For an overlay no document names, this creates an empty set, and the test of which document
    // it narrates is then skipped.
    const std::set<std::string>& narrated = narrated_[overlay.Id];
    if (!document) {
      Problem(overlay.Path + " shows " + src + ", which is not in the book");
    } else if (!document->Read) {
      // The document's path is the key, so a document that cannot be read is reported once however
      // many phrases point into it.
      if (reported_.insert(reference->Path).second) Problem(reference->Path + " " + document->Problem);
    } else if (reference->Fragment.empty() ? names_element : !document->IdNames.count(reference->Fragment)) {
      Problem(overlay.Path + " shows " + src + ", which is no element of " + reference->Path);
    } else if (!narrated.empty() && !narrated.count(reference->Path) &&
               reported_.insert(overlay.Path + "\n" + reference->Path).second) {
      Problem(overlay.Path + " shows " + reference->Path + ", which is not the document it narrates, " +
              *narrated.begin());
    }
  }

  // The clip's length; nothing when it is unknown or the clip does not run forwards.
  std::optional<double> CheckClip(const std::string& overlay, const TXmlElement& audio) {
    // Reports what is wrong with one clip and returns its length for the sums. A clip whose file
    // is missing, or that overlaps or runs past the end, still counts with its stated length.
    std::string src = Attribute(audio, "src");
    std::optional<TReference> reference = Resolve(overlay, src);
    std::optional<double> length;
    if (!reference || !book_.Has(reference->Path)) {
      if (reported_.insert(overlay + "\n" + src).second) Problem(overlay + " plays " + src + ", which is not in the book");
      // From here on an empty reference means there is no audio file to measure against.
      reference.reset();
    } else {
      length = AudioSeconds(reference->Path);
    }
    std::optional<double> begin = ClipTime(overlay, audio, "clipBegin", 0.0);
    // Without clipEnd the clip runs to the end of the audio, so its end is unknown when the
    // audio's length is.
    std::optional<double> end = ClipTime(overlay, audio, "clipEnd", length);
    if (!begin || !end) return std::nullopt;
    std::string clip = overlay + " plays " + src + " from " + Seconds(*begin) + " to " + Seconds(*end);
    if (*end <= *begin) {
      Problem(clip + ", which does not run forwards");
      return std::nullopt;
    }
    if (!reference) return *end - *begin;
    if (length && *end > *length + kClipSlack) Problem(clip + ", past its end at " + Seconds(*length));
    // The names follow emplace's result: last is the entry for this file, first is whether it was
    // just added. The first clip of a file has nothing before it to overlap. After a clip ending
    // at 5.000, one beginning at 4.999 passes and one at 4.990 is reported.
    auto [last, first] = clip_ends_.emplace(reference->Path, *end);
    if (!first) {
      if (*begin < last->second - kClipSlack)
        Problem(clip + ", over the clip before it that ends at " + Seconds(last->second));
      // Keeps the furthest end, so a short clip lying inside an earlier one does not move the mark
      // back and hide a later overlap.
      last->second = std::max(last->second, *end);
    }
    return *end - *begin;
  }

  // The clip's time `name` gives, `absent` when it has none; nothing when neither is known.
  std::optional<double> ClipTime(const std::string& overlay, const TXmlElement& audio, const std::string& name,
                                 std::optional<double> absent) {
    std::string value = Attribute(audio, name);
    // An empty value counts as none given; one that cannot be parsed is reported and makes the
    // time unknown.
    if (value.empty()) return absent;
    std::optional<double> seconds = ClockValueSeconds(value);
    if (!seconds) Problem(overlay + " has the " + name + " \"" + value + "\", which is no clock value");
    return seconds;
  }

  // Takes whose for the wording and refines as the key in Durations: "#id" for an overlay, "" for
  // the book.
  void CheckDuration(const std::string& whose, const std::string& refines, double clips) {
    auto said = package_.Durations.find(refines);
    if (said == package_.Durations.end()) {
      Problem(package_.Path + " gives no media:duration for " + whose);
      return;
    }
    // The difference counts in either direction: for clips of 12.00 s, a stated 12.04 s passes and
    // 11.94 s is reported.
    std::optional<double> seconds = ClockValueSeconds(said->second);
    if (!seconds)
      Problem(package_.Path + " gives " + whose + " the media:duration \"" + said->second + "\", which is no clock value");
    else if (std::abs(*seconds - clips) > kDurationSlack)
      Problem(package_.Path + " gives " + whose + " the media:duration " + Seconds(*seconds) + " for clips of " +
              Seconds(clips));
  }

  // Nothing when the entry is not in the book.
  const TXmlElements* Document(const std::string& path) {
    // A missing entry is remembered as a null pointer, so neither reading nor parsing is repeated
    // for each phrase. The results stay at their address while the map grows, so callers may hold
    // the pointer.
    auto found = documents_.find(path);
    if (found == documents_.end()) {
      std::optional<std::string> bytes = book_.Read(path);
      found = documents_.emplace(path, bytes ? std::make_unique<TXmlElements>(ReadXmlElements(*bytes, path, {}))
                                              : nullptr).first;
    }
    return found->second.get();
  }

  // The outcome is kept even when decoding fails, so each file is decoded once and its failure
  // reported once, not at every clip.
  std::optional<double> AudioSeconds(const std::string& path) {
    auto found = audio_seconds_.find(path);
    if (found == audio_seconds_.end()) {
      std::optional<std::string> bytes = book_.Read(path);
      std::optional<double> seconds = bytes ? decoded_seconds_(*bytes) : std::nullopt;
      if (!seconds) Problem(path + " cannot be decoded");
      found = audio_seconds_.emplace(path, seconds).first;
    }
    return found->second;
  }

  // Both are references, so the archive and the decoder must outlive the checker.
  const TZipEntries& book_;
  const TDecodedSeconds& decoded_seconds_;
  TPackage package_;
  std::map<std::string, std::unique_ptr<TXmlElements>> documents_;
  std::map<std::string, std::optional<double>> audio_seconds_;
  std::map<std::string, std::set<std::string>> narrated_;  // by overlay id: the documents naming it
  std::map<std::string, double> clip_ends_;  // by audio file: where its latest clip ends
  std::set<std::string> reported_;           // problems said once, not at every phrase
  std::vector<std::string> problems_;
};

}  // namespace

TOverlayReport CheckMediaOverlays(const std::string& book, const TDecodedSeconds& decoded_seconds) {
  std::unique_ptr<TZipEntries> entries = TZipEntries::Open(book);
  if (!entries) return {false, {book + " is no zip archive that can be read"}};
  return TOverlayChecker(*entries, decoded_seconds).Run();
}

}  // namespace talking
