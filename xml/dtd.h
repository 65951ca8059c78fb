#pragma once
// What the XML reader keeps of a document type declaration: elements with their attribute
// definitions, general and parameter entities, notations, and the record handed to the
// parser's DtdDeclarationFound hook.

#include <string>

#include "xml/xml_lists.h"

namespace xml {

enum TDefaultKind : unsigned char { DefaultValue = 0, DefaultRequired = 1, DefaultImplied = 2, DefaultFixed = 3 };

struct TAttrDef : TNvpNode {  // Value: the default or fixed value
  std::string TypeText;
  std::string NotationNames;
  TDeclaredType DeclaredType = TypeNone;
  TDefaultKind DefaultKind = DefaultValue;
};

enum TContentKind : unsigned char { ContentEmpty = 0, ContentAny = 1, ContentElements = 2, ContentMixed = 3 };

// An element declaration and its attribute definitions, sorted by name.
struct TElemDef : TSortedList<TAttrDef> {
  std::string Name;
  TContentKind ContentKind = ContentAny;
  std::string ContentModel;
};

class TElemList : public TSortedList<TElemDef> {};

struct TEntityDef : TNvpNode {  // Value: replacement text of an internal entity
  std::string SystemLiteral;
  std::string PublicLiteral;
  std::string DataNotation;
};

struct TNotationDef : TNvpNode {  // Value: the system literal
  std::string PublicLiteral;
};

enum TDeclarationKind : unsigned char {
  DeclElement = 0, DeclAttList = 1, DeclEntity = 2, DeclNotation = 3,
  DeclInstruction = 4, DeclComment = 5, DeclError = 6
};

// One declaration (or instruction, comment, error) met while reading a DTD.
struct TDtdDeclaration {
  const char* StartPos = nullptr;
  const char* EndPos = nullptr;
  TDeclarationKind Kind = DeclError;
  // Definition, by kind: the element for DeclElement and DeclAttList, the entity, or the notation.
  const TElemDef* ElementDef = nullptr;
  const TEntityDef* EntityDef = nullptr;
  const TNotationDef* NotationDef = nullptr;
  // DeclInstruction: the instruction as the parser read it.
  std::string Target;
  std::string Content;
  const TAttrList* Attributes = nullptr;
  // DeclError: where the unexpected character is.
  const char* ErrorPos = nullptr;
};

// SYSTEM "literal" or PUBLIC "public" "system" starting at a position; EndPos is the last character read.
struct TExternalID {
  std::string PublicLiteral;
  std::string SystemLiteral;
  const char* EndPos = nullptr;
  explicit TExternalID(const char* start);
};

}  // namespace xml
