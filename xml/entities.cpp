// Entities of TXmlParser: the stack of entities being scanned, opening external entities
// beside the document, and the bounds that keep expansion finite.

#include <algorithm>
#include <functional>
#include <optional>

#include "platform/paths.h"
#include "xml/LibXmlParser.h"

namespace xml {

namespace {

// The path of a system literal inside the folder of `source_name`, or nothing when the literal
// would leave that folder (absolute, a drive or scheme, a ".." step) or the document has no file.
std::optional<std::string> PathBesideDocument(const std::string& source_name, std::string literal) {
  if (source_name.empty() || source_name[0] == '<' || literal.empty()) return std::nullopt;
  std::replace(literal.begin(), literal.end(), '\\', '/');
  if (literal[0] == '/') return std::nullopt;
  std::size_t first_slash = literal.find('/');
  std::size_t colon = literal.find(':');
  if (colon != std::string::npos && colon < first_slash) return std::nullopt;
  if (platform::HasParentStep(literal)) return std::nullopt;
  return platform::FolderOf(source_name) + literal;
}

}  // namespace

TEntityStackNode::TEntityStackNode() = default;
TEntityStackNode::TEntityStackNode(TEntityStackNode&&) noexcept = default;
TEntityStackNode& TEntityStackNode::operator=(TEntityStackNode&&) noexcept = default;
TEntityStackNode::~TEntityStackNode() = default;

TEntityStack::TEntityStack(TXmlParser& owner) : Owner(owner) {}

TEntityStack::~TEntityStack() = default;

void TEntityStack::Enter(std::unique_ptr<TXmlParser> source, const char* return_pos) {
  Nodes.push_back({});
  TEntityStackNode& node = Nodes.back();
  node.Source = std::move(source);
  node.SavedEncoding = Owner.CurrentEncoding;
  node.ReturnPos = return_pos;
  Owner.NoSemicolonFrom = nullptr;
}

const char* TEntityStack::Leave() {
  if (Nodes.empty()) return nullptr;
  TEntityStackNode& node = Nodes.back();
  // The entity's text stays alive until the scan ends: a part may still end inside it.
  if (node.Source) ClosedSources.push_back(std::move(node.Source));
  if (!node.SavedEncoding.empty()) Owner.CurrentEncoding = node.SavedEncoding;
  const char* return_pos = node.ReturnPos;
  Nodes.pop_back();
  Owner.NoSemicolonFrom = nullptr;
  return return_pos;
}

void TEntityStack::Clear() {
  for (auto& node : Nodes)
    if (node.Source) ClosedSources.push_back(std::move(node.Source));
  Nodes.clear();
  Owner.NoSemicolonFrom = nullptr;
}

void TEntityStack::FreeClosedSources() { ClosedSources.clear(); }

std::unique_ptr<TXmlParser> TEntityStack::TakeSourceHolding(const char* pos) {
  auto holds = [pos](const std::unique_ptr<TXmlParser>& source) {
    if (!source || source->Buffer.empty()) return false;
    std::less_equal<const char*> before;
    return before(source->Buffer.data(), pos) && before(pos, &source->Buffer.back());
  };
  for (auto& node : Nodes)
    if (holds(node.Source)) return std::move(node.Source);
  for (auto& source : ClosedSources)
    if (holds(source)) return std::move(source);
  return nullptr;
}

std::unique_ptr<TXmlParser> TXmlParser::OpenExternalEntity(const std::string& system_literal, const std::string&,
                                                           const std::string&) {
  auto parser = std::make_unique<TXmlParser>();
  if (auto path = PathBesideDocument(SourceName, system_literal)) parser->LoadFile(*path);
  return parser;
}

bool TXmlParser::ExpansionAllowed(std::size_t size) {
  std::size_t budget = std::max(MinExpansionBudget, ExpansionBudgetPerDocumentByte * Buffer.size());
  std::size_t charge = size + ReferenceCharge;
  if (ExpandedBytes > budget || charge > budget - ExpandedBytes) return false;
  ExpandedBytes += charge;
  return true;
}

// An external entity's parser, charged to this scan's bounds; none when they refuse it.
std::unique_ptr<TXmlParser> TXmlParser::OpenBoundedExternal(const TEntityDef& entity) {
  if (ExternalNesting >= MaxEntityDepth || !ExpansionAllowed(ExternalEntityCharge)) return nullptr;
  auto source = OpenExternalEntity(entity.SystemLiteral, entity.PublicLiteral, entity.DataNotation);
  if (!source || !ExpansionAllowed(source->Buffer.size())) return nullptr;
  source->ExternalNesting = ExternalNesting + 1;
  return source;
}

// The character data of an external entity, read by its own parser.
bool TXmlParser::ExternalEntityText(const TEntityDef& entity, std::string& text) {
  auto source = OpenBoundedExternal(entity);
  if (!source) return false;
  source->NormalizeContent = NormalizeContent;
  source->BeginScan();
  source->ExpandedBytes = ExpandedBytes;
  while (source->NextPart())
    if (source->PartKind == PartContent || source->PartKind == PartCData) text += source->PartText;
  ExpandedBytes = std::max(ExpandedBytes, source->ExpandedBytes);
  return true;
}

}  // namespace xml
