/*
 * Builds the image folder's path and gives the book code its names for the platform's text
 * helpers.
 */
#include "book/lvvars.h"

#include "book/path_parts.h"
#include "platform/cp1252.h"
#include "platform/strings.h"

namespace book {

std::string ImageFolder(const TBookRun& run) {
  return FolderOf(run.OutputFile) + "IMAGEM_" + platform::Cp1252ToUtf8(run.OutputBase);
}

std::string UpperCase(std::string text) { return platform::UpperCase1252(text); }

std::string AsciiUpperCase(std::string text) { return platform::AsciiUpper(text); }

std::string Trim(const std::string& text) {
  return std::string(platform::Trim(text, platform::kControlsAndBlank));
}

bool HoldsWord(std::string_view list, std::string_view word) {
  // Without the cast, accented Windows-1252 letters would be negative where char is signed and
  // count as separators.
  const auto is_separator = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  for (size_t start = 0; start < list.size();) {
    if (is_separator(list[start])) {
      ++start;
      continue;
    }
    size_t end = start;
    while (end < list.size() && !is_separator(list[end])) ++end;
    // Whole words are compared: "nav" is not found in "navigation".
    if (list.substr(start, end - start) == word) return true;
    start = end;
  }
  return false;
}

}  // namespace book
