// The media overlay check on a small narrated book of which one file is the input: its first
// byte chooses which (by its value modulo four: "0" the container, "1" the package, "2" the
// overlay, "3" the content document), the rest is its text. The audio's length is given, not
// decoded.
#include <zip.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "talking/overlay_check.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

const char* const kNames[] = {"META-INF/container.xml", "OEBPS/content.opf", "OEBPS/c1.smil", "OEBPS/c1.xhtml"};

std::map<std::string, std::string> Book() {
  return {
      {"META-INF/container.xml",
       "<container><rootfiles><rootfile full-path=\"OEBPS/content.opf\" "
       "media-type=\"application/oebps-package+xml\"/></rootfiles></container>"},
      {"OEBPS/content.opf",
       "<package><metadata><meta property=\"media:duration\" refines=\"#mo\">0:00:01</meta>"
       "<meta property=\"media:duration\">1s</meta></metadata><manifest>"
       "<item id=\"c1\" href=\"c1.xhtml\" media-type=\"application/xhtml+xml\" media-overlay=\"mo\"/>"
       "<item id=\"mo\" href=\"c1.smil\" media-type=\"application/smil+xml\"/></manifest>"
       "<spine><itemref idref=\"c1\"/></spine></package>"},
      {"OEBPS/c1.smil",
       "<smil><body epub:textref=\"c1.xhtml\"><par><text src=\"c1.xhtml#f1\"/>"
       "<audio src=\"a.mp3\" clipBegin=\"0s\" clipEnd=\"00:00.600\"/></par><par><text src=\"c1.xhtml#f2\"/>"
       "<audio src=\"a.mp3\" clipBegin=\"600ms\"/></par></body></smil>"},
      {"OEBPS/c1.xhtml", "<html><body><p><span id=\"f1\">Uma.</span> <span id=\"f2\">Outra.</span></p></body></html>"},
      {"OEBPS/a.mp3", ""},
  };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::map<std::string, std::string> book = Book();
  book[kNames[data[0] % std::size(kNames)]] = std::string(fuzz::AsText(data + 1, size - 1));
  const std::string path = fuzz::WriteScratchFile("narrado.epub", "");
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_TRUNCATE, &error);
  if (!archive) std::abort();
  for (const auto& [name, bytes] : book)
    if (zip_file_add(archive, name.c_str(), zip_source_buffer(archive, bytes.data(), bytes.size(), 0), 0) < 0)
      std::abort();
  if (zip_close(archive) != 0) std::abort();
  talking::CheckMediaOverlays(path, [](std::string_view) { return std::optional<double>(1.0); });
  return 0;
}
