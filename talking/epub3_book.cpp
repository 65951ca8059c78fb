#include "talking/epub3_book.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/folder_replacement.h"
#include "platform/own_folder.h"
#include "platform/paths.h"
#include "platform/zip_file_writer.h"
#include "talking/book_contents.h"
#include "talking/epub3_navigation.h"
#include "talking/epub3_overlay.h"
#include "talking/epub3_package.h"
#include "talking/markup_text.h"
#include "talking/phrase_marks.h"
#include "xml/LibXmlParser.h"

namespace talking {
namespace {

constexpr const char* kActiveClass = "-epub-media-overlay-active";
constexpr const char* kStylesheet = "destaque.css";

std::string Container(const std::string& package) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
         "<rootfiles><rootfile full-path=\"" + EscapedUtf8(package) +
         "\" media-type=\"application/oebps-package+xml\"/></rootfiles>\n</container>\n";
}

bool IsXhtml(const TManifestItem& item) { return item.MediaType == "application/xhtml+xml"; }

bool HoldsWord(std::string_view list, std::string_view word) {
  for (std::size_t at = 0; at < list.size();) {
    std::size_t end = std::min(list.find(' ', at), list.size());
    if (list.substr(at, end - at) == word) return true;
    at = end + 1;
  }
  return false;
}

// A path inside the book as a href: the characters a URL gives a meaning to escaped.
std::string AsHref(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string href;
  for (char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= ' ' || c == '%' || c == '#' || c == '?' || c == '"' || c == '<' || c == '>' || c == '\\') {
      href += '%';
      href += kHex[byte >> 4];
      href += kHex[byte & 15];
    } else {
      href += c;
    }
  }
  return href;
}

// "../" once for each folder of a path relative to the package's folder.
std::string UpToPackageFolder(std::string_view path) {
  std::string up;
  for (char c : path)
    if (c == '/') up += "../";
  return up;
}

// The properties a content document needs declared for what it holds, beside those it had
// that say something else (nav, cover-image, remote-resources).
std::string ContentProperties(std::string_view document, std::string_view had) {
  std::set<std::string> found;
  xml::TXmlParser parser;
  parser.LoadText(document);
  parser.BeginScan();
  while (parser.NextPart()) {
    if (parser.PartKind != xml::PartStartTag && parser.PartKind != xml::PartEmptyTag) continue;
    const std::string& name = parser.PartName;
    const std::string_view local = std::string_view(name).substr(name.find(':') + 1);
    if (local == "math") found.insert("mathml");
    else if (local == "svg") found.insert("svg");
    else if (local == "script") found.insert("scripted");
    else if (name == "epub:switch") found.insert("switch");
  }
  std::string properties;
  for (std::size_t at = 0; at < had.size();) {
    const std::size_t end = std::min(had.find(' ', at), had.size());
    const std::string word(had.substr(at, end - at));
    if (!word.empty() && word != "mathml" && word != "svg" && word != "scripted" && word != "switch")
      properties += (properties.empty() ? "" : " ") + word;
    at = end + 1;
  }
  for (const std::string& word : found) properties += (properties.empty() ? "" : " ") + word;
  return properties;
}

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
  bool Add(const std::string& name, std::string_view bytes, bool stored = false) {
    const std::string staged = std::to_string(entries_.size());
    entries_.push_back({name, folder_ + "/" + staged, stored});
    return platform::WriteFileInFolder(folder_, staged, bytes);
  }
  void AddFile(const std::string& name, const std::string& file) { entries_.push_back({name, file, true}); }
  bool Write(const std::string& path) const { return platform::WriteZip(path, entries_); }

 private:
  std::string folder_;
  std::vector<platform::TZipEntry> entries_;
};

class TEpubMaker {
 public:
  TEpubMaker(const std::string& folder, const TBookStructure& book, const std::vector<TSectionAudio>& audio,
             const TBookMetadata& metadata, const TEpubSource& source)
      : folder_(folder), book_(book), audio_(audio), metadata_(metadata), source_(source),
        top_(platform::FolderOf(source.PackageName)), files_(folder + "/epub") {}

  bool Make(const std::string& path, const std::function<bool()>& going) {
    std::string opf;
    if (!source_.Read(source_.PackageName, opf) || !files_.Open()) return false;
    package_ = ReadPackage(opf);
    ChooseNames();
    changes_.Present = [&](std::string_view href) {
      const std::string name = source_.NameOf(href.substr(0, href.find('#')));
      return !name.empty() && source_.Has(name);
    };
    if (!files_.Add("mimetype", "application/epub+zip", true) ||
        !files_.Add("META-INF/container.xml", Container(source_.PackageName)))
      return false;
    PhrasesByDocument();
    for (const TManifestItem& item : package_.Items)
      if (!going() || !CopyItem(item)) return false;
    return AddOwnFiles() && going() && AddPackage(opf) && files_.Write(path);
  }

 private:
  // The folder of the talking book's own files and the ids of its items, none of them the book's.
  void ChooseNames() {
    for (const TManifestItem& item : package_.Items) {
      ids_.insert(item.Id);
      names_.insert(source_.NameOf(item.Href));
    }
    own_ = "falado";
    for (int n = 2; std::any_of(names_.begin(), names_.end(), [&](const std::string& name) {
           return name.starts_with(top_ + own_ + "/");
         });
         ++n)
      own_ = "falado" + std::to_string(n);
  }
  std::string FreeId(const std::string& base) {
    std::string id = base;
    for (int n = 2; ids_.contains(id); ++n) id = base + "-" + std::to_string(n);
    ids_.insert(id);
    return id;
  }

  void PhrasesByDocument() {
    phrases_.resize(source_.Documents.size());
    ranges_.resize(source_.Documents.size());
    for (std::size_t s = 0; s < book_.Sections.size(); ++s)
      for (std::size_t i = 0; i < book_.Sections[s].Phrases.size(); ++i) {
        const TPhrase& phrase = book_.Sections[s].Phrases[i];
        if (phrase.Source.IsNone() || phrase.Source.Document >= phrases_.size()) continue;
        phrases_[phrase.Source.Document].push_back({s, phrase.Kind, audio_[s].Clips[i], ""});
        ranges_[phrase.Source.Document].push_back(phrase.Source);
      }
    for (std::size_t d = 0; d < source_.Documents.size(); ++d) document_of_[source_.Documents[d]] = d;
  }

  bool CopyItem(const TManifestItem& item) {
    const std::string name = source_.NameOf(item.Href);
    std::string bytes;
    if (name.empty() || !source_.Has(name)) return true;
    if (!source_.Read(name, bytes)) return false;
    if (IsXhtml(item)) {
      const auto document = document_of_.find(item.Id);
      const bool spoken = document != document_of_.end() && !phrases_[document->second].empty();
      if (spoken || !package_.Version.starts_with("3")) {
        const std::string relative = name.substr(top_.size());
        TMarkedDocument marked = MarkPhrases(bytes, spoken ? ranges_[document->second] : std::vector<TSourceRange>{},
                                             UpToPackageFolder(relative) + own_ + "/" + kStylesheet);
        bytes = std::move(marked.Xhtml);
        if (spoken && !AddOverlay(item, relative, document->second, marked.Ids)) return false;
      }
      changes_.Properties[item.Id] = ContentProperties(bytes, item.Properties);
    }
    return files_.Add(name, bytes);
  }

  bool AddOverlay(const TManifestItem& item, const std::string& relative, std::size_t document,
                  const std::vector<std::string>& ids) {
    std::vector<TOverlayPar> phrases = phrases_[document];
    for (std::size_t k = 0; k < phrases.size() && k < ids.size(); ++k) phrases[k].Id = ids[k];
    const std::vector<TOverlayPar> pars = OverlayPars(phrases);
    if (pars.empty()) return true;
    const std::string id = FreeId("livraud-mo-" + std::to_string(++overlays_)), file = "mo" + std::to_string(overlays_) + ".smil";
    if (!files_.Add(top_ + own_ + "/" + file, OverlayDocument("../" + AsHref(relative), "", pars, audio_))) return false;
    changes_.Overlays[item.Id] = id;
    changes_.Added.push_back({id, own_ + "/" + file, "application/smil+xml", ""});
    const std::uint64_t ms = OverlayMilliseconds(pars, audio_);
    durations_ += Meta("media:duration", FullClock(ms), id);
    total_ms_ += ms;
    return true;
  }

  bool AddOwnFiles() {
    const std::string css = std::string(".") + kActiveClass + " { background-color: #ffe600; color: #000000; }\n";
    if (!files_.Add(top_ + own_ + "/" + kStylesheet, css)) return false;
    changes_.Added.push_back({FreeId("livraud-destaque"), own_ + "/" + kStylesheet, "text/css", ""});
    for (std::size_t s = 0; s < audio_.size(); ++s) {
      files_.AddFile(top_ + own_ + "/" + audio_[s].File, folder_ + "/" + audio_[s].File);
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
      if (HoldsWord(item.Properties, "nav")) return true;
      if (item.MediaType == "application/x-dtbncx+xml" && (!ncx || item.Id == package_.Toc)) ncx = &item;
      if (std::find(package_.Spine.begin(), package_.Spine.end(), item.Id) != package_.Spine.end())
        spine.insert(source_.NameOf(item.Href));
    }
    std::string bytes, folder;
    std::vector<TContentsLink> links;
    if (ncx && source_.Read(source_.NameOf(ncx->Href), bytes)) {
      folder = platform::FolderOf(ncx->Href);
      for (TContentsLink& link : ReadNcxContents(bytes))
        if (spine.contains(source_.NameOf(folder + link.Href.substr(0, link.Href.find('#'))))) links.push_back(std::move(link));
    }
    if (links.empty())
      for (const TManifestItem& item : package_.Items)
        if (!package_.Spine.empty() && item.Id == package_.Spine.front())
          links.push_back({UpToPackageFolder(folder) + item.Href, 1, metadata_.Title});
    std::string name = "sumario.xhtml";
    for (int n = 2; names_.contains(source_.NameOf(folder + name)); ++n) name = "sumario" + std::to_string(n) + ".xhtml";
    if (!files_.Add(source_.NameOf(folder + name), NavigationDocument(metadata_.Title, metadata_.Language, links)))
      return false;
    changes_.Added.push_back({FreeId("livraud-sumario"), folder + name, "application/xhtml+xml", "nav"});
    return true;
  }

  bool AddPackage(const std::string& opf) {
    changes_.Metadata = Meta("dcterms:modified", source_.Modified) + durations_ + Meta("media:duration", FullClock(total_ms_)) +
                        Meta("media:narrator", Escaped(metadata_.Narrator)) + Meta("media:active-class", kActiveClass);
    return files_.Add(source_.PackageName, RewritePackage(opf, changes_));
  }

  const std::string& folder_;
  const TBookStructure& book_;
  const std::vector<TSectionAudio>& audio_;
  const TBookMetadata& metadata_;
  const TEpubSource& source_;
  const std::string top_;  // the package's folder in the archive, with its '/'
  TEpubFiles files_;
  TPackageDocument package_;
  TPackageChanges changes_;
  std::set<std::string> ids_, names_;
  std::string own_;  // the folder of the talking book's files, beside the package
  std::vector<std::vector<TOverlayPar>> phrases_;
  std::vector<std::vector<TSourceRange>> ranges_;
  std::map<std::string, std::size_t> document_of_;
  int overlays_ = 0;
  std::string durations_;
  std::uint64_t total_ms_ = 0;
};

}  // namespace

bool WriteEpub3Book(const std::string& path, const std::string& folder, const TBookStructure& book,
                    const std::vector<TSectionAudio>& audio, const TBookMetadata& metadata,
                    const TEpubSource& source, const std::function<bool()>& going) {
  if (audio.size() != book.Sections.size()) return false;
  const bool made = TEpubMaker(folder, book, audio, metadata, source).Make(path, going);
  platform::RemoveFolder(folder + "/epub");
  return made;
}

}  // namespace talking
