#pragma once
// TXmlParser: a non-validating pull parser over a whole document held in memory. The caller
// loads a file, calls BeginScan and then NextPart until it returns false, reading PartKind,
// PartName, PartText and PartAttributes after each call. Text comes out in Windows-1252.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xml/dtd.h"
#include "xml/xml_lists.h"

namespace xml {

enum TPartKind : unsigned char {
  PartNone = 0,         // before the first part
  PartXmlDecl = 1,      // attributes: the pseudo-attributes of <?xml ...?>
  PartComment = 2,      // name, text and attributes stay as they were
  PartInstruction = 3,  // name: the target; text: what follows it; attributes parsed from that text
  PartDoctype = 4,      // name and text empty; attributes stay
  PartStartTag = 5,
  PartEmptyTag = 6,
  PartEndTag = 7,
  PartContent = 8,      // text: the character data; name and attributes stay
  PartCData = 9         // text: the section's content; name and attributes stay
};

class TXmlParser;

struct TEntityStackNode {
  std::unique_ptr<TXmlParser> Source;  // the external entity's parser; none for an internal entity
  std::string SavedEncoding;
  const char* ReturnPos = nullptr;
  TEntityStackNode();
  TEntityStackNode(TEntityStackNode&&) noexcept;
  TEntityStackNode& operator=(TEntityStackNode&&) noexcept;
  ~TEntityStackNode();
};

// Entities whose replacement text is being scanned, innermost last.
class TEntityStack {
 public:
  explicit TEntityStack(TXmlParser& owner);
  ~TEntityStack();
  void Enter(std::unique_ptr<TXmlParser> source, const char* return_pos);
  // The position to go back to, or none when no entity is open.
  const char* Leave();
  // Closes every entity. The texts of external entities stay readable until FreeClosedSources,
  // since the scanner may still stand in one of them.
  void Clear();
  void FreeClosedSources();
  // Takes out the external parser whose text holds `pos`, open or closed; none when there is none.
  std::unique_ptr<TXmlParser> TakeSourceHolding(const char* pos);
  std::size_t Count() const { return Nodes.size(); }

 private:
  TXmlParser& Owner;
  std::vector<TEntityStackNode> Nodes;
  std::vector<std::unique_ptr<TXmlParser>> ClosedSources;
};

class TXmlParser {
 public:
  // Bounds on entity expansion, per scan: how deeply references may nest, and how many bytes
  // expansions may add in all (see ExpansionAllowed). A reference beyond them is delivered as an
  // undeclared one is: as its name.
  static constexpr std::size_t MaxEntityDepth = 32;
  static constexpr std::size_t MinExpansionBudget = std::size_t{16} << 20;
  static constexpr std::size_t ExpansionBudgetPerDocumentByte = 4;
  static constexpr std::size_t ReferenceCharge = 16;
  static constexpr std::size_t ExternalEntityCharge = std::size_t{64} << 10;

  TXmlParser();
  virtual ~TXmlParser();
  TXmlParser(const TXmlParser&) = delete;
  TXmlParser& operator=(const TXmlParser&) = delete;

  std::string SourceName;
  std::string XmlVersion;
  std::string DeclaredEncoding = "UTF-8";
  bool Standalone = false;
  std::string RootName;
  const char* DoctypeEnd = nullptr;
  bool NormalizeContent = true;
  TEntityStack OpenEntities;
  std::string CurrentEncoding = "UTF-8";
  TElemList ElementDefs;
  TNvpList<TEntityDef> GeneralEntities;
  TNvpList<TEntityDef> ParamEntities;
  TNvpList<TNotationDef> NotationDefs;
  TPartKind PartKind = PartNone;
  std::string PartName;
  std::string PartText;
  const char* PartStart = nullptr;
  const char* PartEnd = nullptr;
  TAttrList PartAttributes;

  // Byte offsets [Begin, End) into the document as the scanner reads it (DocumentText).
  struct TOrigin {
    std::size_t Begin = 0, End = 0;
  };
  // With KeepOrigins set, PartOrigins tells for each byte of a content or CDATA part's PartText
  // the document bytes it was read from: its character, or the whole reference that gave it;
  // text from an entity's replacement comes from the reference in the document that opened it.
  bool KeepOrigins = false;
  std::vector<TOrigin> PartOrigins;
  // The document bytes the current part was read from (the opening reference for a part read
  // inside an entity's replacement text).
  TOrigin PartOrigin() const;
  // The loaded document as it is scanned: a UTF-16 one turned into UTF-8.
  std::string_view DocumentText() const;

  void ClearDocument();
  // Reads the whole file into memory; false (and an empty document) when it cannot be read.
  // UTF-16 documents (told by a byte-order mark or by their first '<') are kept as UTF-8.
  bool LoadFile(const std::string& file_name);
  // Takes a document from memory; SourceName becomes source_name ("<text>" by default), and
  // external entities of such a document are not opened.
  void LoadText(std::string_view text, std::string source_name = "<text>");
  void BeginScan();
  bool NextPart();

  // The current tag's attribute `name` in UTF-8: the document's own bytes when it is UTF-8 and the
  // value holds no reference, else the code-page value converted. Empty when the tag lacks it.
  std::string AttributeUtf8(std::string_view name) const;

  // An attribute value with references replaced and each tab, LF and CR turned into a blank.
  std::string NormalizeAttrValue(std::string_view value, bool already_decoded);

  // DTD reading: declarations from a position up to the end of the text, a ']' or a top-level '>';
  // returns the position where reading stopped.
  const char* ReadDtdDeclarations(const char* start);
  std::string ExpandParamRefs(std::string_view text);
  std::string ExpandCharRefs(std::string_view text);

  // Hooks.
  // The document an external entity names, relative to this document's folder; the caller owns it.
  virtual std::unique_ptr<TXmlParser> OpenExternalEntity(const std::string& system_literal,
                                                         const std::string& public_literal,
                                                         const std::string& notation);
  // Appends raw document text to out, decoded into the code page by CurrentEncoding.
  virtual void DecodeText(std::string_view raw, std::string& out);
  // The code-page character of a Unicode code point, '\xBF' when there is none.
  virtual char CharacterFor(std::uint32_t code_point);
  virtual void DtdDeclarationFound(const TDtdDeclaration& declaration);

  // Whether one more expansion of `size` bytes fits in this scan's bounds; charges it when it does.
  bool ExpansionAllowed(std::size_t size);

 private:
  friend class TEntityStack;

  std::vector<char> Buffer;  // the document plus a terminating zero; empty when there is none
  std::size_t ExpandedBytes = 0;
  std::size_t ExternalNesting = 0;  // how many external-entity parsers stand above this one
  // Definitions replaced while the DTD is read; kept because the scanner may stand in their text.
  std::vector<std::unique_ptr<TNvpNode>> ReplacedDefs;
  const char* DoctypeStart = nullptr;  // the "<!DOCTYPE" that DoctypeEnd belongs to
  // The external text holding the DOCTYPE's closing '>', when it is not in the document itself.
  std::unique_ptr<TXmlParser> DoctypeSource;
  // A position of the current text after which no ';' follows; reset whenever the text changes.
  const char* NoSemicolonFrom = nullptr;
  std::size_t DtdEntityFloor = 0;  // entities open when the current DTD reading began
  std::string AttrScratch;
  TOrigin OpenedBy;  // the document's reference to the outermost entity being read

  bool InDocument(const char* pos) const;
  std::size_t OffsetOf(const char* pos, bool end) const;
  void KeepRunOrigins(const char* run, const char* run_end, std::size_t text_before);
  void KeepReferenceOrigin(const char* amp, std::size_t text_before);

  void TakeUtf16AsUtf8();
  const char* DocumentStart() const;
  const char* FindSemicolon(const char* from);
  void ReadXmlDecl(const char* pos);
  void ReadInstruction(const char* pos);
  const char* CommentEnd(const char* pos) const;
  void ReadCData(const char* pos);
  void ReadTag(const char* pos);
  void ReadContent(const char* pos);
  const char* ParseAttributes(const char* pos);
  void ApplyAttributeDefaults();
  const char* AppendReference(const char* amp);
  void AppendAttrValue(std::string_view value, bool already_decoded, std::string& out, std::size_t depth);
  std::unique_ptr<TXmlParser> OpenBoundedExternal(const TEntityDef& entity);
  bool AppendEntityToAttr(const TEntityDef& entity, std::string& out, std::size_t depth);
  bool ExternalEntityText(const TEntityDef& entity, std::string& text);
  const char* SkipParamRef(const char* percent);

  // Document type declaration (doctype_reading.cpp).
  void ReadDoctype(const char* pos);
  void KeepDoctypeSource(const char* end);
  const char* ReadElementDecl(const char* pos);
  const char* ReadAttListDecl(const char* pos);
  const char* ReadEntityDecl(const char* pos);
  const char* ReadNotationDecl(const char* pos);
  void ReadExternalDtd(const TExternalID& id);
  void ExpandParamRefsInto(std::string_view text, std::string& out, std::size_t depth);
};

}  // namespace xml
