/*
 * Turns an extracted EPUB into the visible text of its spine documents. ReadBookText goes from the
 * container to the package document, collects manifest, spine and guide in one walk, and then has
 * ReadDocumentText read the chosen documents in spine order. Every file passes through Parse,
 * which hooks the HTML named references into libxml2's entity lookup and hands back an owned tree
 * or an error message. The first file that fails ends the whole read.
 */
#include "tests/recall/book_text.h"

#include <libxml/SAX2.h>
#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string_view>

#include "platform/strings.h"

namespace recall {

namespace {

struct THtmlReference {
  std::string_view Name;
  std::string_view Value;
};

// The rows must be sorted by Name in byte order, since HtmlReference bisects them.
constexpr THtmlReference kHtmlReferences[] = {
#include "xml/html_references.inc"
};

// An HTML named character reference as an entity libxml2 inlines as text, as it does the XML
// ones. The entities are made here and live for the whole run; libxml2 only reads them.
struct TMadeEntity {
  // Entity points into these two strings, so the object must not move once it is filled; the map
  // therefore holds it through a unique_ptr.
  std::string Name, Value;
  xmlEntity Entity{};
};

// Makes an entity on first use and returns the same one afterwards; null when the table has no
// such name. libxml2 passes the name without its semicolon, while the key looked up has it: nbsp
// is searched as "nbsp;".
xmlEntityPtr HtmlReference(const xmlChar* name) {
  static std::map<std::string, std::unique_ptr<TMadeEntity>, std::less<>> made;
  const std::string key = reinterpret_cast<const char*>(name) + std::string(";");
  if (auto found = made.find(key); found != made.end()) return &found->second->Entity;
  const auto* row = std::lower_bound(std::begin(kHtmlReferences), std::end(kHtmlReferences), key,
                                     [](const THtmlReference& r, std::string_view k) { return r.Name < k; });
  // lower_bound gives the first name not below the key, which may be a different name, so equality
  // is checked as well.
  if (row == std::end(kHtmlReferences) || row->Name != key) return nullptr;
  auto entity = std::make_unique<TMadeEntity>();
  entity->Name = reinterpret_cast<const char*>(name);
  entity->Value = row->Value;
  xmlEntity& e = entity->Entity;
  e.type = XML_ENTITY_DECL;
  e.name = reinterpret_cast<const xmlChar*>(entity->Name.c_str());
  e.content = reinterpret_cast<xmlChar*>(entity->Value.data());
  e.length = static_cast<int>(entity->Value.size());
  e.etype = XML_INTERNAL_PREDEFINED_ENTITY;
  return &made.emplace(key, std::move(entity)).first->second->Entity;
}

// Asks libxml2 first, so the XML entities and the document's own declarations win over an HTML
// reference of the same name.
xmlEntityPtr GetEntity(void* context, const xmlChar* name) {
  if (xmlEntityPtr declared = xmlSAX2GetEntity(context, name)) return declared;
  return HtmlReference(name);
}

struct TDocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using TDoc = std::unique_ptr<xmlDoc, TDocFree>;

// The document, or none with `error` set. The file is read here, so that libxml2 takes no part of
// its name for a URI.
TDoc Parse(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot read " + path;
    return nullptr;
  }
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  xmlParserCtxtPtr context = xmlCreateMemoryParserCtxt(bytes.data(), static_cast<int>(bytes.size()));
  if (!context) {
    error = "cannot parse " + path;
    return nullptr;
  }
  // The handler must be in place before xmlParseDocument, which looks references up as it meets
  // them.
  context->sax->getEntity = GetEntity;
  // NOENT puts the entities' text into the tree in place of reference nodes, which
  // AppendVisibleText would skip. NONET keeps the parser off the network, and HUGE lifts its
  // built-in size limits.
  xmlCtxtUseOptions(context, XML_PARSE_NOENT | XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_NOERROR |
                                 XML_PARSE_NOWARNING | XML_PARSE_HUGE);
  xmlParseDocument(context);
  // Freeing the context does not free the tree, so the tree gets its owner here; a document that
  // is not well-formed can leave a partial one, which the reset below frees.
  TDoc doc(context->myDoc);
  if (!context->wellFormed) {
    const xmlError* last = xmlCtxtGetLastError(context);
    error = path + " is not well-formed" +
            (last && last->message ? ": line " + std::to_string(last->line) + ": " + last->message : std::string());
    while (!error.empty() && error.back() == '\n') error.pop_back();
    doc.reset();
  }
  // The last error belongs to the context, so this comes only after its message has been copied.
  xmlFreeParserCtxt(context);
  return doc;
}

std::string LowerCase(const xmlChar* name) {
  std::string text = reinterpret_cast<const char*>(name);
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

const std::set<std::string, std::less<>> kHidden = {"head", "script", "style", "template", "title", "desc", "metadata"};
// Names are compared in lower case, hence "textpath" for SVG's textPath. An element missing here
// splits words that run across its tags.
const std::set<std::string, std::less<>> kInline = {
    "a",    "abbr", "b",    "bdi",   "bdo",  "big",  "cite",   "code",  "data", "del",    "dfn",
    "em",   "font", "i",    "ins",   "kbd",  "label", "mark",  "q",     "rb",   "ruby",   "s",
    "samp", "small", "span", "strike", "strong", "sub", "sup", "time",  "tt",   "u",      "var",
    "wbr",  "tspan", "textpath"};

// Depth first, so text comes out in document order. A paragraph holding um, a br and dois gives
// "\num\n\ndois\n"; the doubled breaks do no harm to word counting. Comments and processing
// instructions add neither text nor a break.
void AppendVisibleText(const xmlNode* node, std::string& out) {
  for (const xmlNode* child = node->children; child; child = child->next) {
    if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
      if (child->content) out += reinterpret_cast<const char*>(child->content);
    } else if (child->type == XML_ELEMENT_NODE) {
      const std::string name = LowerCase(child->name);
      // Skips the whole subtree and adds no line break, so text on both sides of a hidden element
      // runs together.
      if (kHidden.contains(name)) continue;
      const bool apart = !kInline.contains(name);
      if (apart) out += '\n';
      AppendVisibleText(child, out);
      if (apart) out += '\n';
    }
  }
}

bool Named(const xmlNode* node, std::string_view name) {
  return node->type == XML_ELEMENT_NODE && reinterpret_cast<const char*>(node->name) == name;
}

// A missing attribute and an empty one both give an empty string. xmlGetProp returns a copy that
// the caller must free.
std::string Attribute(const xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  std::string text = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

// Every element of the tree below node, in document order.
template <typename Visit>
void ForEachElement(const xmlNode* node, Visit visit) {
  for (const xmlNode* child = node->children; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    visit(child);
    ForEachElement(child, visit);
  }
}

// The file an href names, relative to `folder`.
std::string Resolve(const std::filesystem::path& folder, std::string_view href) {
  // The fragment is cut before decoding, so an encoded %23 stays part of the file name.
  // "xhtml/%E4%BA%8C%20b.xhtml#fim" becomes "xhtml/二 b.xhtml" under the folder, and ".." steps are
  // folded away.
  return (folder / platform::PercentDecode(href.substr(0, href.find('#')))).lexically_normal().string();
}

struct TItem {
  std::string Href;
  std::string MediaType;
};

}  // namespace

bool ReadDocumentText(const std::string& path, std::string& text, std::string& error) {
  TDoc doc = Parse(path, error);
  if (!doc) return false;
  text.clear();
  // The document node can stand in for an xmlNode because both structs begin with the same fields,
  // children among them, and the walk reads nothing else of its root.
  AppendVisibleText(reinterpret_cast<const xmlNode*>(doc.get()), text);
  return true;
}

bool ReadBookText(const std::string& folder, std::vector<TSpineDocument>& documents, std::string& error) {
  documents.clear();
  TDoc container = Parse(folder + "/META-INF/container.xml", error);
  if (!container) return false;
  std::string packagePath;
  ForEachElement(reinterpret_cast<const xmlNode*>(container.get()), [&](const xmlNode* element) {
    if (packagePath.empty() && Named(element, "rootfile")) packagePath = Attribute(element, "full-path");
  });
  if (packagePath.empty()) {
    error = "the container names no package document";
    return false;
  }
  TDoc package = Parse(Resolve(folder, packagePath), error);
  if (!package) return false;
  const std::filesystem::path packageFolder = std::filesystem::path(Resolve(folder, packagePath)).parent_path();
  std::map<std::string, TItem> items;
  std::vector<std::string> spine;
  std::set<std::string> covers;
  // The guide may come after the spine, so covers are complete only when this walk ends; filtering
  // waits for the loop below. An id given twice keeps its last item.
  ForEachElement(reinterpret_cast<const xmlNode*>(package.get()), [&](const xmlNode* element) {
    if (Named(element, "item")) items[Attribute(element, "id")] = {Attribute(element, "href"), Attribute(element, "media-type")};
    else if (Named(element, "itemref")) spine.push_back(Attribute(element, "idref"));
    else if (Named(element, "reference") && Attribute(element, "type") == "cover") covers.insert(Attribute(element, "href"));
  });
  for (const std::string& idref : spine) {
    const auto item = items.find(idref);
    // Leaves out an idref without an item, a cover, and media types without "xml": image/svg+xml
    // is read, image/png is not. Covers match on the href exactly as written, before decoding.
    if (item == items.end() || covers.contains(item->second.Href) ||
        item->second.MediaType.find("xml") == std::string::npos)
      continue;
    TSpineDocument document{Resolve(packageFolder, item->second.Href), {}};
    if (!ReadDocumentText(document.Path, document.Text, error)) return false;
    documents.push_back(std::move(document));
  }
  if (documents.empty()) {
    error = "the spine holds no readable document";
    return false;
  }
  return true;
}

}  // namespace recall
