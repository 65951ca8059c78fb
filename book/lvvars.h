#pragma once
// The book being converted in this run: where it is and where its text goes, what its package
// documents say (manifest, spine, guide, table of contents) and what the text conversion collects
// on its way (images and table-of-contents targets). Plain module state, filled once per run and
// never cleared. All text is Windows-1252; paths use '/'.
#include <string>
#include <vector>

namespace book {

struct TPackage {
  std::string Xmlns, UniqueIdentifier, Version;
};

struct TMeta {
  std::string Name, Content;
};

// A manifest item; Href keeps the document's own spelling, with '\' turned into '/'.
struct TItem {
  std::string Href, Id, MediaType;
};

// A spine entry; Index is its 0-based position written in decimal.
struct TItemRef {
  std::string Index, IdRef;
};

struct TReference {
  std::string Href, Title, Type;
};

struct TNavPoint {
  std::string Class, Id, PlayOrder, Text, Src;
};

// A meta element of the NCX document's head.
struct TDTB {
  std::string Name, Content;
};

// An image met in the text: the mark written for it and the path of its copy.
struct TImagem {
  std::string Label, Path;
};

// A table-of-contents target: its 1-based number in decimal and its upper-cased identifier.
struct TLocal {
  std::string Number, Id;
};

// Book and output, set by the program's entry.
extern std::string BookPath;
extern std::string BookName;       // upper-cased, no folder or extension
extern std::string BookFolder;     // upper-cased, with trailing '/'
extern std::string BookExtension;  // upper-cased, with its dot
extern std::string OutputFile;
extern std::string OutputBase;     // upper-cased, no folder or extension
extern bool ExtractImages;

// The folder the book is extracted into (a real path, no trailing '/').
extern std::string WorkFolder;

// Package documents.
extern std::string OpfPath;    // WorkFolder + '/' + the container's full-path
extern std::string OpfFolder;  // folder of OpfPath, upper-cased, with trailing '/'
extern std::string TocHref;    // href of the guide's "toc" reference, without fragment
extern std::string DocTitle;
extern TPackage Package;
extern TMeta Meta;
extern std::vector<TItem> Items;
extern std::vector<TItemRef> ItemRefs;
extern std::vector<TReference> References;
extern std::vector<TNavPoint> NavPoints;
extern std::vector<TDTB> DtbMetas;

// Collected while the text is written; numbering runs through the whole book.
extern std::vector<TImagem> Images;
extern std::vector<TLocal> Locals;
extern int ImageCount;
extern int LocalCount;

// Upper-casing by the Windows-1252 locale rules: ASCII letters and the accented letters.
std::string UpperCase(std::string text);
// Upper-casing of a to z only.
std::string AsciiUpperCase(std::string text);
// Removes every character with a code of 32 or less from both ends.
std::string Trim(const std::string& text);
// Folder part of a path, up to and including its last '/'; empty without one.
std::string FolderOf(const std::string& path);
// What follows the last '/' of a path (all of it without one).
std::string FileNameOf(const std::string& path);

}  // namespace book
