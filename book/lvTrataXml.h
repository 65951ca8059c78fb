#pragma once
// Reading a book's package documents from its archive into the run's book model: the container
// names the package document (OPF), which gives the manifest, spine and guide; the NCX gives the
// navigation points. Images of the manifest can be copied beside the text file. Elements are
// known by their local name, whatever prefix their namespace is given.
#include <string>

namespace book {

struct TBookRun;
struct TItem;

enum class TContainerResult {
  Read,        // OpfPath is set
  Missing,     // META-INF/container.xml cannot be read
  NoRootfile,  // the container names no package document
};

// Sets OpfPath to the last rootfile's full-path.
TContainerResult ReadContainer(TBookRun& run);

// Fills Package, Meta, Items, ItemRefs and References; false when the package document cannot
// be read (the model then stays empty and the book's text is empty).
bool ReadPackage(TBookRun& run);

// TocHref: the href of the last guide reference of type "toc", without its fragment.
void FindTocHref(TBookRun& run);

// NavHref: the href of the manifest's EPUB 3 navigation document (the first item whose properties
// hold "nav"), if any. It gives the contents when the guide names none, and the page list.
void FindNavHref(TBookRun& run);

// Fills DtbMetas, NavPoints and DocTitle from toc.ncx beside the package document; false when
// there is none.
bool ReadNcx(TBookRun& run);

// Whether the manifest item is an image: its media type contains "image".
bool IsImage(const TItem& item);

// Copies every manifest item whose media type contains "image" from the archive into
// `image_folder` (a real folder, never a link), under the file name of its href, replacing existing
// files but never writing through a link. Returns how many could not be copied.
int CopyImages(const TBookRun& run, const std::string& image_folder);

}  // namespace book
