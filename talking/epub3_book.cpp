/*
 * Makes an EPUB 3 talking book from an existing EPUB: phrases are marked in the content documents,
 * media overlays tie them to clips of the section audio, and the package is rewritten to declare
 * what was added. The phrases, kept by section, are first regrouped by the document they were read
 * from. The manifest's items are then copied one by one, while overlays, properties and durations
 * gather in one shared set of package changes. The stylesheet, the audio and, if the book has
 * none, a navigation document follow. The package is written last, because it is made from those
 * changes. Files are staged on disk and zipped at the end, and the staging folder is then removed,
 * whether the book was made or not.
 */
#include "talking/epub3_book.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/folder_replacement.h"
#include "platform/own_folder.h"
#include "platform/paths.h"
#include "platform/zip_file_writer.h"
#include "talking/book_contents.h"
#include "talking/epub3_names.h"
#include "talking/epub3_navigation.h"
#include "talking/epub3_overlay.h"
#include "talking/epub3_package.h"
#include "talking/markup_text.h"
#include "talking/phrase_marks.h"
#include "xml/LibXmlParser.h"

namespace talking {
namespace {

// Used both for the rule in the stylesheet and for media:active-class in the package. The two must
// agree, or a reading system would set a class that no rule styles.
constexpr const char* kActiveClass = "-epub-media-overlay-active";
constexpr const char* kStylesheet = "destaque.css";
// Also the type by which the book's former overlays are recognised and left out.
constexpr const char* kOverlayType = "application/smil+xml";

std::string Container(const std::string& package) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
         "<rootfiles><rootfile full-path=\"" + EscapedUtf8(package) +
         "\" media-type=\"application/oebps-package+xml\"/></rootfiles>\n</container>\n";
}

bool IsXhtml(const TManifestItem& item) { return item.MediaType == "application/xhtml+xml"; }

// The words of a list such as properties="nav svg".
std::vector<std::string> Words(std::string_view list) {
  std::vector<std::string> words;
  for (std::size_t at = 0; at < list.size();) {
    // min turns "no more spaces" into the end of the list. Two spaces in a row give end == at,
    // which adds no empty word.
    const std::size_t end = std::min(list.find(' ', at), list.size());
    if (end > at) words.emplace_back(list.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

// Compares whole words, so "nav" is not found inside a longer word as a plain search would.
bool HoldsWord(std::string_view list, std::string_view word) {
  const std::vector<std::string> words = Words(list);
  return std::find(words.begin(), words.end(), word) != words.end();
}

// The properties a content document needs declared for what it holds, beside those it had
// that say something else (nav, cover-image, remote-resources).
std::string ContentProperties(std::string_view document, std::string_view had) {
  // The properties worked out afresh from the document. They are dropped from the old list below,
  // so one that no longer holds goes away: "nav svg" on a document with only a math element
  // becomes "nav mathml".
  static const std::set<std::string> kFound = {"mathml", "svg", "scripted", "switch"};
  std::set<std::string> found;
  xml::TXmlParser parser;
  parser.LoadText(document);
  parser.BeginScan();
  while (parser.NextPart()) {
    if (parser.PartKind != xml::PartStartTag && parser.PartKind != xml::PartEmptyTag) continue;
    const std::string& name = parser.PartName;
    // Without a colon, find gives npos, and npos + 1 wraps to 0, which keeps the whole name. So
    // "svg:svg" and "svg" both end as "svg", while the switch is compared with its prefix on.
    const std::string_view local = std::string_view(name).substr(name.find(':') + 1);
    if (local == "math") found.insert("mathml");
    else if (local == "svg") found.insert("svg");
    else if (local == "script") found.insert("scripted");
    else if (name == "epub:switch") found.insert("switch");
  }
  std::string properties;
  for (const std::string& word : Words(had))
    if (!kFound.contains(word)) properties += (properties.empty() ? "" : " ") + word;
  for (const std::string& word : found) properties += (properties.empty() ? "" : " ") + word;
  return properties;
}

// The value goes in as it is, so the caller escapes text that may hold markup characters. refines
// is an id without its '#'; left empty, the meta speaks of the whole book.
std::string Meta(const std::string& property, const std::string& value, const std::string& refines = "") {
  return "<meta property=\"" + property + "\"" + (refines.empty() ? "" : " refines=\"#" + refines + "\"") + ">" +
         value + "</meta>\n";
}

// The files of the archive being made, each staged in a file of the work folder under a number,
// so that no more than one of the book's files is held at a time.
class TEpubFiles {
 public:
  explicit TEpubFiles(std::string folder) : folder_(std::move(folder)) {}
  bool Open() { return platform::MakeRealFolder(folder_); }
  // The staged file's name is the entry's index, unique because entries are only ever appended, so
  // archive names never have to be valid on disk. The entry is listed before its bytes are
  // written; after a false the archive must not be written.
  bool Add(const std::string& name, std::string_view bytes, bool stored = false) {
    const std::string staged = std::to_string(entries_.size());
    entries_.push_back({name, folder_ + "/" + staged, stored});
    return platform::WriteFileInFolder(folder_, staged, bytes);
  }
  // Names a file where it already lies, without staging a copy. It has to stay there until Write.
  void AddFile(const std::string& name, const std::string& file) { entries_.push_back({name, file, true}); }
  bool Write(const std::string& path) const { return platform::WriteZip(path, entries_); }

 private:
  std::string folder_;
  std::vector<platform::TZipEntry> entries_;
};

// The book's files that the package names and the archive holds, by archive name; overlays the
// book had are left out, as the talking book's take their place.
std::set<std::string> PresentNames(const TPackageDocument& package, const TEpubSource& source) {
  std::set<std::string> names;
  for (const TManifestItem& item : package.Items) {
    const std::string name = source.Resolve(source.PackageName, item.Href);
    if (!name.empty() && item.MediaType != kOverlayType && source.Has(name)) names.insert(name);
  }
  return names;
}

// Holds the state of one book being made. The constructor settles names and groups the phrases;
// Make then does the writing and can run only once, as copied_, the entries and the durations keep
// what it added. changes_.Present captures this, so the object must not be copied or moved.
class TEpubMaker {
 public:
  TEpubMaker(const std::string& folder, const TBookStructure& book, const std::vector<TSectionAudio>& audio,
             const TBookMetadata& metadata, const TEpubSource& source, const std::string& opf)
      : folder_(folder), book_(book), audio_(audio), metadata_(metadata), source_(source),
        top_(platform::FolderOf(source.PackageName)), files_(folder + "/epub"), package_(ReadPackage(opf)),
        present_(PresentNames(package_, source)), names_(present_) {
    ChooseOwnFolder();
    // A remote resource stays named as the book names it; a file of the book only when it is there.
    changes_.Present = [&](std::string_view href) {
      const std::string name = NameOf(source_.PackageName, href);
      return name.empty() ? href.find("://") != std::string_view::npos : present_.contains(name);
    };
    PhrasesByDocument();
  }

  // The EPUB container format wants mimetype as the first entry and uncompressed, so it is added
  // before anything else. going is asked before each item and again before the package; a false
  // from it ends the work as a failure does, with no archive written. It must hold a function,
  // since calling an empty one throws.
  bool Make(const std::string& path, const std::string& opf, const std::function<bool()>& going) {
    if (!files_.Open() || !files_.Add("mimetype", "application/epub+zip", true) ||
        !files_.Add("META-INF/container.xml", Container(source_.PackageName)))
      return false;
    for (const TManifestItem& item : package_.Items)
      if (!going() || !CopyItem(item)) return false;
    return AddOwnFiles() && going() && AddPackage(opf) && files_.Write(path);
  }

 private:
  // The archive name a href of the file `base` leads to, without its fragment.
  std::string NameOf(const std::string& base, std::string_view href) const {
    return source_.Resolve(base, href.substr(0, href.find('#')));
  }
  std::string Own(const std::string& file) const { return top_ + own_ + "/" + file; }

  // The folder of the talking book's own files, beside the package, none of the book's.
  void ChooseOwnFolder() {
    // Gathers the manifest's ids before the first FreeId, which would otherwise hand out one the
    // book already uses.
    for (const TManifestItem& item : package_.Items) ids_.insert(item.Id);
    own_ = "falado";
    // Own("") is the candidate folder with its '/', so the test is for files inside it, not for
    // names that merely begin alike. With falado/ and falado2/ taken, the third try, falado3, is
    // used.
    for (int n = 2; std::any_of(present_.begin(), present_.end(), [&](const std::string& name) {
           return name.starts_with(Own(""));
         });
         ++n)
      own_ = "falado" + std::to_string(n);
  }
  // Takes the base itself when free, else base-2, base-3 and so on. The id is recorded at once, so
  // two calls with the same base give different ids.
  std::string FreeId(const std::string& base) {
    std::string id = base;
    for (int n = 2; ids_.contains(id); ++n) id = base + "-" + std::to_string(n);
    ids_.insert(id);
    return id;
  }

  // Fills phrases_ and ranges_, one list per source document, in the book's order. Each section
  // needs a clip for every phrase, as Clips is indexed by phrase.
  void PhrasesByDocument() {
    phrases_.resize(source_.Documents.size());
    ranges_.resize(source_.Documents.size());
    // A phrase read from no document (the book's title, a title taken from the contents) is
    // heard in the overlay of the next phrase that was, else of the last.
    std::vector<std::vector<std::size_t>> document(book_.Sections.size());
    // Going backwards, next is the document of the nearest phrase ahead that has one. For sources
    // none, 0, none, 1, none this pass gives 0, 0, 1, 1, none, and the forward pass fills the last
    // from the one before it, 1.
    std::size_t next = TSourceRange::kNone;
    for (std::size_t s = book_.Sections.size(); s-- > 0;) {
      const std::vector<TPhrase>& section = book_.Sections[s].Phrases;
      document[s].resize(section.size());
      for (std::size_t i = section.size(); i-- > 0;) {
        if (!section[i].Source.IsNone() && section[i].Source.Document < phrases_.size()) next = section[i].Source.Document;
        document[s][i] = next;
      }
    }
    std::size_t last = next;
    for (std::size_t s = 0; s < book_.Sections.size(); ++s)
      for (std::size_t i = 0; i < book_.Sections[s].Phrases.size(); ++i) {
        const TPhrase& phrase = book_.Sections[s].Phrases[i];
        if (document[s][i] != TSourceRange::kNone) last = document[s][i];
        // Reached only when no phrase of the book has a document; there is then no overlay to hear
        // it in.
        if (last == TSourceRange::kNone) continue;
        const bool read = phrase.Source.Document == last;
        phrases_[last].push_back({s, phrase.Kind, audio_[s].Clips[i], ""});
        // A phrase that was not read from this document gets an empty range instead of being left
        // out, so that entry k of both lists, and of the ids that come back from the marking, is
        // the same phrase.
        ranges_[last].push_back(read ? phrase.Source : TSourceRange{});
      }
    for (std::size_t d = 0; d < source_.Documents.size(); ++d) document_of_[source_.Documents[d]] = d;
  }

  // The documents the EPUB form changes: content documents made EPUB 3 ones with their phrases
  // marked, references to renamed files written anew.
  bool CopyItem(const TManifestItem& item) {
    const std::string name = NameOf(source_.PackageName, item.Href), renamed = names_.Renamed(name);
    std::string bytes;
    // Files not in the archive, and the former overlays, are passed over without failing. Two
    // manifest items may name one file, which must enter the archive only once.
    if (!present_.contains(name) || !copied_.insert(name).second) return true;
    if (!source_.Read(name, bytes)) return false;
    if (IsXhtml(item)) {
      const auto document = document_of_.find(item.Id);
      const bool spoken = document != document_of_.end() && !phrases_[document->second].empty();
      // In a book that is not EPUB 3 yet, silent documents go through the marking too, with no
      // ranges, since they also have to become EPUB 3 documents. In an EPUB 3 book they are left
      // as they are.
      if (spoken || !package_.Version.starts_with("3")) {
        TMarkedDocument marked = MarkPhrases(bytes, spoken ? ranges_[document->second] : std::vector<TSourceRange>{},
                                             RelativeHref(renamed, Own(kStylesheet)));
        bytes = std::move(marked.Xhtml);
        if (spoken && !AddOverlay(item, renamed, document->second, marked.Ids)) return false;
      }
      // Worked out after the marking, from the bytes as they will be read.
      changes_.Properties[item.Id] = ContentProperties(bytes, item.Properties);
    }
    if (names_.Any() && (IsXhtml(item) || item.MediaType == "application/x-dtbncx+xml" || item.MediaType == "image/svg+xml" ||
                         item.MediaType == "text/css"))
      bytes = names_.Rewritten(bytes, name, source_.Resolve);
    return files_.Add(renamed, bytes);
  }

  bool AddOverlay(const TManifestItem& item, const std::string& document_name, std::size_t document,
                  const std::vector<std::string>& ids) {
    std::vector<TOverlayPar> phrases = phrases_[document];
    // Phrases beyond the ids handed back keep their empty Id.
    for (std::size_t k = 0; k < phrases.size() && k < ids.size(); ++k) phrases[k].Id = ids[k];
    const std::vector<TOverlayPar> pars = OverlayPars(phrases);
    // With nothing to play, the document gets no overlay and no number is used up.
    if (pars.empty()) return true;
    // overlays_ is raised here and read in the next line, so the first overlay has the id
    // livraud-mo-1 and the file mo1.smil.
    const std::string id = FreeId("livraud-mo-" + std::to_string(++overlays_));
    const std::string file = "mo" + std::to_string(overlays_) + ".smil";
    if (!files_.Add(Own(file), OverlayDocument(RelativeHref(Own(file), document_name), "", pars, audio_))) return false;
    changes_.Overlays[item.Id] = id;
    // Hrefs in the manifest are relative to the package, and the own folder lies beside it, hence
    // own_ without top_ here but Own() for the archive name.
    changes_.Added.push_back({id, own_ + "/" + file, kOverlayType, ""});
    const std::uint64_t ms = OverlayMilliseconds(pars, audio_);
    // Each overlay's duration refines its own id, and the same milliseconds go into the total, so
    // the book's duration is exactly the sum of its overlays'.
    durations_ += Meta("media:duration", FullClock(ms), id);
    total_ms_ += ms;
    return true;
  }

  bool AddOwnFiles() {
    const std::string css = std::string(".") + kActiveClass + " { background-color: #ffe600; color: #000000; }\n";
    if (!files_.Add(Own(kStylesheet), css)) return false;
    changes_.Added.push_back({FreeId("livraud-destaque"), own_ + "/" + kStylesheet, "text/css", ""});
    // The audio is taken from the work folder itself, outside the staging folder, so the clean-up
    // at the end does not touch it.
    for (std::size_t s = 0; s < audio_.size(); ++s) {
      files_.AddFile(Own(audio_[s].File), folder_ + "/" + audio_[s].File);
      changes_.Added.push_back({FreeId("livraud-audio-" + std::to_string(s + 1)), own_ + "/" + audio_[s].File, "audio/mpeg", ""});
    }
    return AddNavigation();
  }

  // A navigation document beside the NCX, for a book that has none: the NCX's entries that lead
  // to the spine's documents, else the first of them.
  bool AddNavigation() {
    const TManifestItem* ncx = nullptr;
    std::set<std::string> spine;
    for (const TManifestItem& item : package_.Items) {
      // A nav item anywhere in the manifest ends the search: the book keeps its own navigation
      // document.
      if (HoldsWord(item.Properties, "nav")) return true;
      // The first NCX found serves until the one named by the spine's toc turns up and replaces
      // it.
      if (item.MediaType == "application/x-dtbncx+xml" && (!ncx || item.Id == package_.Toc)) ncx = &item;
      if (std::find(package_.Spine.begin(), package_.Spine.end(), item.Id) != package_.Spine.end())
        spine.insert(NameOf(source_.PackageName, item.Href));
    }
    const std::string ncx_name = ncx ? NameOf(source_.PackageName, ncx->Href) : source_.PackageName;
    std::string bytes;
    std::vector<TContentsLink> links;
    if (ncx && source_.Read(ncx_name, bytes))
      for (TContentsLink& link : ReadNcxContents(bytes))
        if (spine.contains(NameOf(ncx_name, link.Href))) links.push_back(std::move(link));
    // Placed in the NCX's folder, or the package's when there is no NCX, so links copied from the
    // NCX still resolve from there.
    std::string name = platform::FolderOf(ncx_name) + "sumario.xhtml";
    for (int n = 2; present_.contains(name); ++n) name = platform::FolderOf(ncx_name) + "sumario" + std::to_string(n) + ".xhtml";
    if (links.empty() && !spine.empty()) links.push_back({RelativeHref(name, *spine.begin()), 1, metadata_.Title, ""});
    std::string navigation = NavigationDocument(metadata_.Title, metadata_.Language, links);
    if (names_.Any()) navigation = names_.Rewritten(navigation, name, source_.Resolve);
    if (!files_.Add(name, navigation)) return false;
    changes_.Added.push_back({FreeId("livraud-sumario"), RelativeHref(source_.PackageName, name), "application/xhtml+xml", "nav"});
    return true;
  }

  // Has to run after the items and the own files are added: before that, changes_ lacks overlays,
  // properties and added items, and the total duration is not complete.
  bool AddPackage(const std::string& opf) {
    changes_.Metadata = Meta("dcterms:modified", source_.Modified) + durations_ + Meta("media:duration", FullClock(total_ms_)) +
                        Meta("media:narrator", Escaped(metadata_.Narrator)) + Meta("media:active-class", kActiveClass);
    const std::string package = RewritePackage(opf, changes_);
    return files_.Add(source_.PackageName, names_.Any() ? names_.Rewritten(package, source_.PackageName, source_.Resolve) : package);
  }

  const std::string& folder_;
  const TBookStructure& book_;
  const std::vector<TSectionAudio>& audio_;
  const TBookMetadata& metadata_;
  const TEpubSource& source_;
  const std::string top_;  // the package's folder in the archive, with its '/'
  TEpubFiles files_;
  // Members are initialised in the order they are declared: present_ is made from package_ and
  // names_ from present_, so these three must stay in this order.
  const TPackageDocument package_;
  const std::set<std::string> present_;
  const TEpubNames names_;
  TPackageChanges changes_;
  std::set<std::string> ids_, copied_;
  std::string own_;  // the folder of the talking book's files
  std::vector<std::vector<TOverlayPar>> phrases_;
  std::vector<std::vector<TSourceRange>> ranges_;
  std::map<std::string, std::size_t> document_of_;
  int overlays_ = 0;
  std::string durations_;
  std::uint64_t total_ms_ = 0;
};

}  // namespace

// The audio files must already lie in folder, one entry of audio per section. Nothing is staged
// when the counts differ or the package cannot be read.
bool WriteEpub3Book(const std::string& path, const std::string& folder, const TBookStructure& book,
                    const std::vector<TSectionAudio>& audio, const TBookMetadata& metadata,
                    const TEpubSource& source, const std::function<bool()>& going) {
  std::string opf;
  if (audio.size() != book.Sections.size() || !source.Read(source.PackageName, opf)) return false;
  const bool made = TEpubMaker(folder, book, audio, metadata, source, opf).Make(path, opf, going);
  platform::RemoveFolder(folder + "/epub");
  return made;
}

}  // namespace talking
