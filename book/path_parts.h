#pragma once
// Parts of the paths a run builds and of the hrefs inside a book.
#include <string>

#include "platform/paths.h"

namespace book {

using platform::FolderOf;
// Turns the separators of paths inside a book ('\' in books made on Windows) into '/'.
std::string ToForwardSlashes(std::string path);

}  // namespace book
