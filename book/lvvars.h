#pragma once
// The book being converted in one run: where it is and where its text goes, what its package
// documents say (manifest, spine, guide, table of contents) and what the text conversion collects
// on its way (images and table-of-contents targets). The run makes one and hands it to each of its
// steps; it is filled once and never cleared. The package documents' text is Windows-1252, but
// hrefs and paths keep the UTF-8 bytes of the file names they give; paths use '/'. The book's text
// (and the image paths it lists) is in the run's Encoding.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "book/contents_targets.h"

namespace book {

class TBookArchive;

struct TPackage {
  std::string Xmlns, UniqueIdentifier, Version;
};

struct TMeta {
  std::string Name, Content;
};

// A manifest item; Href keeps the document's own spelling, with '\' turned into '/'. Properties
// lists words such as "nav" (the EPUB 3 navigation document).
struct TItem {
  std::string Href, Id, MediaType, Properties;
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

// A contents entry: its 1-based number in decimal and the id of its target (the fragment of its
// link, exactly as written; empty for the start of the document).
struct TLocal {
  std::string Number, Id;
  std::string Document, Title;  // the manifest href it leads to (decoded), its text in the contents
};

enum class TTextEncoding { Windows1252, Utf8 };

struct TBookRun {
  // The number of command-line parameters, and the exit status the run ends with.
  std::size_t ParameterCount = 0;
  int ExitStatus = 0;

  // Book and output, set by the program's entry.
  std::string BookPath;
  std::string BookName;       // upper-cased, no folder or extension
  std::string BookFolder;     // upper-cased, with trailing '/'
  std::string BookExtension;  // upper-cased, with its dot
  std::string OutputFile;
  std::string OutputBase;     // upper-cased, no folder or extension
  bool ExtractImages = false;
  bool TalkingBook = false;   // the talking book is made beside the text
  std::string TalkingForms;   // its forms from --formatos; empty: from the settings
  TTextEncoding Encoding = TTextEncoding::Windows1252;  // of the text file

  // The book's archive, opened and checked by the extraction.
  std::shared_ptr<TBookArchive> Archive;

  // Package documents.
  std::string OpfPath;    // the container's full-path, a name in the archive
  std::string TocHref;    // href of the guide's "toc" reference, without fragment
  std::string NavHref;    // href of the EPUB 3 navigation document
  std::string DocTitle;
  TPackage Package;
  TMeta Meta;
  std::vector<TItem> Items;
  std::vector<TItemRef> ItemRefs;
  std::vector<TReference> References;
  std::vector<TNavPoint> NavPoints;
  std::vector<TDTB> DtbMetas;

  // Collected while the text is written; numbering runs through the whole book.
  std::vector<TImagem> Images;
  std::vector<TLocal> Locals;
  TDocumentTargets Targets;  // of the document being converted, set for each by the driver
  int ImageCount = 1;
};

// Where the images are copied: the output file's folder + "IMAGEM_" + OutputBase, as a path of
// the platform (UTF-8). The image list of the text names the same folder in Windows-1252.
std::string ImageFolder(const TBookRun& run);

// Upper-casing by the Windows-1252 locale rules: ASCII letters and the accented letters.
std::string UpperCase(std::string text);
// Upper-casing of a to z only.
std::string AsciiUpperCase(std::string text);
// Removes every character with a code of 32 or less from both ends.
std::string Trim(const std::string& text);
// Whether a list of words parted by characters with codes of 32 or less (an attribute such as
// properties="nav scripted") holds `word`.
bool HoldsWord(std::string_view list, std::string_view word);

}  // namespace book
