#include "book/lvTrataXml.h"

#include <filesystem>
#include <optional>

#include "book/bookfiles.h"
#include "book/lvvars.h"
#include "book/path_parts.h"
#include "platform/paths.h"
#include "xml/LibXmlParser.h"

namespace book {

namespace {

// Loads a package document into a fresh parser with normalised text, ready to scan.
bool Open(xml::TXmlParser& parser, const std::optional<std::string>& path) {
  parser.NormalizeContent = true;
  if (!path || !parser.LoadFile(*path)) return false;
  parser.BeginScan();
  return true;
}

bool IsTag(const xml::TXmlParser& parser) {
  return parser.PartKind == xml::PartStartTag || parser.PartKind == xml::PartEmptyTag;
}

// An element test: met by a start or empty-element tag whose name, upper-cased, is `name`.
bool Meets(const xml::TXmlParser& parser, const std::string& upperName, const char* name) {
  return IsTag(parser) && upperName == name;
}

const std::string& Attribute(const xml::TXmlParser& parser, const char* name) {
  return parser.PartAttributes.ValueOf(name);
}

// A path attribute keeps the bytes of its file name, in whatever script it is written.
std::string PathAttribute(const xml::TXmlParser& parser, const char* name) {
  return ToForwardSlashes(parser.AttributeUtf8(name));
}

}  // namespace

TContainerResult ReadContainer(TBookRun& run) {
  xml::TXmlParser parser;
  if (!Open(parser, FindBookFile(run.WorkFolder, "META-INF/container.xml")))
    return TContainerResult::Missing;
  std::optional<std::string> fullPath;
  while (parser.NextPart())
    if (IsTag(parser) && parser.PartName == "rootfile") fullPath = PathAttribute(parser, "full-path");
  if (!fullPath || fullPath->empty()) return TContainerResult::NoRootfile;

  std::string value = *fullPath;
  if (value.front() != '/') value.insert(0, "/");
  run.OpfPath = run.WorkFolder + value;
  run.OpfFolder = UpperCase(FolderOf(run.OpfPath));
  return TContainerResult::Read;
}

bool ReadPackage(TBookRun& run) {
  xml::TXmlParser parser;
  if (run.OpfPath.empty() ||
      !Open(parser, FindBookFile(run.WorkFolder, WorkFolderReference(run.WorkFolder, run.OpfPath))))
    return false;
  while (parser.NextPart()) {
    if (!IsTag(parser)) continue;
    const std::string name = UpperCase(parser.PartName);
    if (name == "PACKAGE") {
      run.Package = {Attribute(parser, "xmlns"), Attribute(parser, "unique-identifier"),
                     Attribute(parser, "version")};
    } else if (name == "META") {
      run.Meta = {Attribute(parser, "name"), Attribute(parser, "content")};
    } else if (name == "ITEM") {
      run.Items.push_back({PathAttribute(parser, "href"), parser.AttributeUtf8("id"),
                           Attribute(parser, "media-type"), Attribute(parser, "properties")});
    } else if (name == "ITEMREF") {
      run.ItemRefs.push_back({std::to_string(run.ItemRefs.size()), parser.AttributeUtf8("idref")});
    } else if (name == "REFERENCE") {
      run.References.push_back({PathAttribute(parser, "href"),
                                Attribute(parser, "title"), Attribute(parser, "type")});
    }
  }
  return true;
}

void FindTocHref(TBookRun& run) {
  for (const TReference& reference : run.References)
    if (reference.Type == "toc") run.TocHref = reference.Href;
  size_t hash = run.TocHref.find('#');
  if (hash != std::string::npos) run.TocHref.resize(hash);
}

void FindNavHref(TBookRun& run) {
  if (!run.TocHref.empty()) return;
  for (const TItem& item : run.Items) {
    if (HoldsWord(item.Properties, "nav")) {
      run.NavHref = item.Href;
      return;
    }
  }
}

bool ReadNcx(TBookRun& run) {
  xml::TXmlParser parser;
  if (run.OpfPath.empty() || !Open(parser, FindManifestFile(run, "toc.ncx"))) return false;
  bool inTitle = false;
  size_t n = 0;
  TNavPoint current;  // carried from one navPoint to the next
  std::vector<TNavPoint>& navPoints = run.NavPoints;
  auto storeCurrent = [&] {
    if (n < navPoints.size()) navPoints[n] = current;
  };
  while (parser.NextPart()) {
    const std::string name = UpperCase(parser.PartName);
    if (name == "DOCTITLE" && parser.PartKind == xml::PartStartTag) {
      inTitle = true;
    } else if (name == "DOCTITLE" && parser.PartKind == xml::PartEndTag) {
      inTitle = false;
    } else if (Meets(parser, name, "META")) {
      run.DtbMetas.push_back({Attribute(parser, "name"), Attribute(parser, "content")});
    } else if (Meets(parser, name, "NAVPOINT")) {
      if (navPoints.size() < n + 1) navPoints.resize(n + 1);
      current.Class = Attribute(parser, "class");
      current.Id = Attribute(parser, "id");
      current.PlayOrder = Attribute(parser, "playOrder");
      navPoints[n] = current;
    } else if (name == "TEXT" && parser.PartKind == xml::PartContent) {
      if (inTitle) {
        run.DocTitle = parser.PartText;
      } else {
        current.Text = parser.PartText;
        storeCurrent();
      }
    } else if (Meets(parser, name, "CONTENT")) {
      current.Src = Attribute(parser, "src");
      storeCurrent();
      ++n;
    }
  }
  return true;
}

int CopyImages(const TBookRun& run, const std::string& imageFolder) {
  namespace fs = std::filesystem;
  int failed = 0;
  for (const TItem& item : run.Items) {
    if (Trim(AsciiUpperCase(item.MediaType)).find("IMAGE") == std::string::npos) continue;
    const std::string name = PercentDecode(platform::FileNamePart(item.Href));
    std::optional<std::string> source = FindManifestFile(run, item.Href);
    std::error_code error;
    if (!source || name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        !fs::copy_file(*source, fs::path(imageFolder) / name, fs::copy_options::overwrite_existing, error))
      ++failed;
  }
  return failed;
}

}  // namespace book
