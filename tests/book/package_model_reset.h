#pragma once
// The book model is process-wide state that a run fills once; each test starts from it empty.
#include "book/lvvars.h"

namespace book {

inline void ResetBookModel() {
  BookPath = BookName = BookFolder = BookExtension = OutputFile = OutputBase = "";
  ExtractImages = false;
  WorkFolder = OpfPath = OpfFolder = TocHref = DocTitle = "";
  Package = {};
  Meta = {};
  Items.clear();
  ItemRefs.clear();
  References.clear();
  NavPoints.clear();
  DtbMetas.clear();
  Images.clear();
  Locals.clear();
  ImageCount = 1;
  LocalCount = 1;
}

}  // namespace book
