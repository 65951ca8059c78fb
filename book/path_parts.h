#pragma once
// Parts of the paths a run builds and of the hrefs inside a book.
#include <string>

namespace book {

// Folder part of a path, up to and including its last '/'; empty without one.
std::string FolderOf(const std::string& path);
// Turns the separators of paths inside a book ('\' in books made on Windows) into '/'.
std::string ToForwardSlashes(std::string path);

}  // namespace book
