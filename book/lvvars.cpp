#include "book/lvvars.h"

#include "book/path_parts.h"
#include "platform/cp1252.h"

namespace book {

std::string ImageFolder(const TBookRun& run) {
  return FolderOf(run.OutputFile) + "IMAGEM_" + platform::Cp1252ToUtf8(run.OutputBase);
}

std::string UpperCase(std::string text) { return platform::UpperCase1252(text); }

std::string AsciiUpperCase(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return text;
}

std::string Trim(const std::string& text) {
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  size_t first = 0, last = text.size();
  while (first < last && blank(text[first])) ++first;
  while (last > first && blank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

}  // namespace book
