#include "book/lvvars.h"

#include "platform/cp1252.h"

namespace book {

std::string BookPath;
std::string BookName;
std::string BookFolder;
std::string BookExtension;
std::string OutputFile;
std::string OutputBase;
bool ExtractImages = false;

std::string WorkFolder;

std::string OpfPath;
std::string OpfFolder;
std::string TocHref;
std::string DocTitle;
TPackage Package;
TMeta Meta;
std::vector<TItem> Items;
std::vector<TItemRef> ItemRefs;
std::vector<TReference> References;
std::vector<TNavPoint> NavPoints;
std::vector<TDTB> DtbMetas;

std::vector<TImagem> Images;
std::vector<TLocal> Locals;
int ImageCount = 1;
int LocalCount = 1;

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

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FileNameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace book
