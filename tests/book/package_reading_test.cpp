/*
 * Takes small EPUB books through the reading steps and checks what each step leaves in a shared
 * TBookRun. ReadContainer sets the package document's path, and ReadPackage then fills the
 * manifest, spine and guide. FindTocHref, ReadNcx and FindNavHref look for the sources of the
 * contents, after which WriteBookText writes the text with its numbered marks and CopyImages saves
 * the pictures. The order matters, since later steps work on what earlier ones stored. The books
 * come from a fixture folder or from files that a test writes itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "book/lvTrataXml.h"
#include "book/lvtrataHTML.h"
#include "book/lvvars.h"
#include "tests/support/folder_book.h"

namespace book {
namespace {

namespace fs = std::filesystem;

const std::string FixtureBook = LIVRAUD_SOURCE_DIR "/tests/fixtures/book/livro";

// Binary mode keeps the CR LF pairs that the expected texts contain. A file that cannot be opened
// gives an empty string, not an error.
std::string ReadBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class PackageReading : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder, so tests of this fixture that run in parallel
    // processes do not delete each other's books.
    Scratch = fs::temp_directory_path() /
              ("livraud-package-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(Scratch);
    fs::create_directories(Scratch);
  }
  void TearDown() override { fs::remove_all(Scratch); }

  // Makes the run's archive of the given files.
  void OpenBook(std::initializer_list<std::pair<const char*, const char*>> files) {
    // Files from an earlier call stay in this folder. A test that opens several books with
    // different files must remove it in between, or the old files become part of the next book.
    fs::path work = Scratch / "LIVRO";
    for (const auto& [name, content] : files) {
      fs::create_directories((work / name).parent_path());
      std::ofstream(work / name, std::ios::binary) << content;
    }
    // Gives an empty list of files a folder to open as well.
    fs::create_directories(work);
    book_test::OpenFolderAsBook(Run, work);
  }

  TBookRun Run;
  fs::path Scratch;
};

TEST_F(PackageReading, ContainerNamesThePackageDocumentByItsLastRootfile) {
  book_test::OpenFolderAsBook(Run, FixtureBook);
  ASSERT_EQ(ReadContainer(Run), TContainerResult::Read);
  EXPECT_EQ(Run.OpfPath, "OEBPS/content.opf");  // ROOTFILE in upper case is not one
}

TEST_F(PackageReading, ContainerProblemsAreToldApart) {
  // The path has no folder part and contains an escape, which ReadContainer must store as written;
  // the check after the loop compares it with `%20` still in place.
  const char* rootfileAtTop =
      "<container><rootfiles><rootfile full-path=\"Conteudo%20Livro.OPF\"/></rootfiles></container>";
  const struct {
    const char* What;
    std::string Container;
    TContainerResult Expected;
  } cases[] = {
      {"no rootfile element", "<container><rootfiles/></container>", TContainerResult::NoRootfile},
      {"an empty full-path", "<container><rootfile full-path=\"\"/></container>", TContainerResult::NoRootfile},
      {"a rootfile at the top of the archive", rootfileAtTop, TContainerResult::Read},
  };
  for (const auto& c : cases) {
    // A fresh run and an emptied folder keep one case's path and files from deciding the result of
    // the next.
    Run = {};
    fs::remove_all(Scratch / "LIVRO");
    // The container's name is in unusual case on purpose: it must be found without regard to case.
    OpenBook({{"meta-inf/CONTAINER.XML", c.Container.c_str()}});
    EXPECT_EQ(ReadContainer(Run), c.Expected) << c.What;
  }
  // This holds the path from the last case, so the readable container has to stay last in the
  // table.
  EXPECT_EQ(Run.OpfPath, "Conteudo%20Livro.OPF");

  Run = {};
  fs::remove_all(Scratch / "LIVRO");
  OpenBook({{"mimetype", "application/epub+zip"}});
  EXPECT_EQ(ReadContainer(Run), TContainerResult::Missing);
}

TEST_F(PackageReading, PackageDocumentFillsManifestSpineAndGuide) {
  book_test::OpenFolderAsBook(Run, FixtureBook);
  ASSERT_EQ(ReadContainer(Run), TContainerResult::Read);
  ASSERT_TRUE(ReadPackage(Run));

  EXPECT_EQ(Run.Package.Xmlns, "http://www.idpf.org/2007/opf");
  EXPECT_EQ(Run.Package.UniqueIdentifier, "BookId");
  EXPECT_EQ(Run.Package.Version, "2.0");
  EXPECT_EQ(Run.Meta.Name, "cover");  // the last meta element
  EXPECT_EQ(Run.Meta.Content, "capa-img");

  ASSERT_EQ(Run.Items.size(), 12u);  // opf:item is one as well; a start and end tag pair is one
  EXPECT_EQ(Run.Items[11].Id, "prefixo");
  EXPECT_EQ(Run.Items[2].Href, "Text/sumario.xhtml");
  EXPECT_EQ(Run.Items[4].Href, "Text/cap%202.xhtml");
  // Attribute values are stored as written, blanks and letter case included; code that compares
  // media types has to allow for both.
  EXPECT_EQ(Run.Items[8].MediaType, " Image/PNG ");
  EXPECT_EQ(Run.Items[10].Href, "Styles/estilo.css");
  EXPECT_EQ(Run.Items[10].Id, "css");
  EXPECT_EQ(Run.Items[10].MediaType, "");

  ASSERT_EQ(Run.ItemRefs.size(), 6u);
  const char* idRefs[] = {"capa", "sumario", "CAP1", "cap2", "falta", "fora"};
  // Spine entries keep their order and get a zero-based position as text. The idrefs are stored
  // even when their document cannot be read, as with `falta`, which WriteBookText later reports.
  for (size_t i = 0; i < Run.ItemRefs.size(); ++i) {
    EXPECT_EQ(Run.ItemRefs[i].Index, std::to_string(i));
    EXPECT_EQ(Run.ItemRefs[i].IdRef, idRefs[i]);
  }

  ASSERT_EQ(Run.References.size(), 4u);
  EXPECT_EQ(Run.References[0].Type, "cover");
  EXPECT_EQ(Run.References[3].Title, "Sum\xE1rio");
  // Works on the guide references that ReadPackage has just stored, so it has to come after it.
  FindTocHref(Run);
  EXPECT_EQ(Run.TocHref, "Text/sumario.xhtml");  // the last "toc", not "TOC", without its fragment
}

// Generators that give the package's namespaces a prefix write valid books: their elements are
// known by their local names, as the unprefixed ones are.
TEST_F(PackageReading, PrefixedElementsAreKnownByTheirLocalNames) {
  // The three documents use different prefixes, `c`, `opf` and `n`, so recognition cannot rest on
  // one fixed prefix. The chapter is there to take the book through to its written text.
  OpenBook({{"META-INF/container.xml",
             "<c:container xmlns:c=\"urn:oasis:names:tc:opendocument:xmlns:container\"><c:rootfiles>"
             "<c:rootfile full-path=\"OEBPS/p.opf\"/></c:rootfiles></c:container>"},
            {"OEBPS/p.opf",
             "<opf:package xmlns:opf=\"http://www.idpf.org/2007/opf\" version=\"2.0\" unique-identifier=\"id\">"
             "<opf:manifest><opf:item id=\"c\" href=\"cap.xhtml\" media-type=\"application/xhtml+xml\"/>"
             "<opf:item id=\"ncx\" href=\"toc.ncx\" media-type=\"application/x-dtbncx+xml\"/></opf:manifest>"
             "<opf:spine toc=\"ncx\"><opf:itemref idref=\"c\"/></opf:spine>"
             "<opf:guide><opf:reference type=\"toc\" href=\"cap.xhtml#um\"/></opf:guide></opf:package>"},
            {"OEBPS/toc.ncx",
             "<n:ncx xmlns:n=\"http://www.daisy.org/z3986/2005/ncx/\"><n:docTitle><n:text>T\xC3\xADtulo</n:text></n:docTitle>"
             "<n:navMap><n:navPoint id=\"p1\" playOrder=\"1\"><n:navLabel><n:text>Um</n:text></n:navLabel>"
             "<n:content src=\"cap.xhtml#um\"/></n:navPoint></n:navMap></n:ncx>"},
            {"OEBPS/cap.xhtml", "<html><body><h1 id=\"um\">Cap\xC3\xADtulo um</h1><p>texto</p></body></html>"}});
  ASSERT_EQ(ReadContainer(Run), TContainerResult::Read);
  EXPECT_EQ(Run.OpfPath, "OEBPS/p.opf");
  ASSERT_TRUE(ReadPackage(Run));
  EXPECT_EQ(Run.Package.Version, "2.0");
  ASSERT_EQ(Run.Items.size(), 2u);
  EXPECT_EQ(Run.Items[0].Href, "cap.xhtml");
  ASSERT_EQ(Run.ItemRefs.size(), 1u);
  EXPECT_EQ(Run.ItemRefs[0].IdRef, "c");
  FindTocHref(Run);
  EXPECT_EQ(Run.TocHref, "cap.xhtml");
  ASSERT_TRUE(ReadNcx(Run));
  // The book is UTF-8, while the strings in the run are Windows-1252: the bytes C3 AD become the
  // single byte ED.
  EXPECT_EQ(Run.DocTitle, "T\xEDtulo");
  ASSERT_EQ(Run.NavPoints.size(), 1u);
  EXPECT_EQ(Run.NavPoints[0].Text, "Um");
  // A navigation point keeps its fragment, which is needed to place a mark, whereas TocHref above
  // names a whole document and drops it.
  EXPECT_EQ(Run.NavPoints[0].Src, "cap.xhtml#um");
  Run.OutputFile = (Scratch / "livro.txt").string();
  Run.OutputBase = "LIVRO";
  ASSERT_TRUE(WriteBookText(Run).Written);
  EXPECT_NE(ReadBytes(Run.OutputFile).find("Cap\xEDtulo um"), std::string::npos);
}

TEST_F(PackageReading, PackageDocumentOutsideTheArchiveIsNotRead) {
  // The file really exists next to the book's folder, where `../fora.opf` would lead on disk. A
  // refusal therefore cannot be mistaken for a missing file.
  fs::path outside = Scratch / "fora.opf";
  std::ofstream(outside) << "<package><manifest><item href=\"x.xhtml\" id=\"x\"/></manifest></package>";
  OpenBook(
      {{"META-INF/container.xml", "<container><rootfile full-path=\"../fora.opf\"/></container>"}});
  // ReadContainer just records the path it finds; it is ReadPackage that fails when the path leads
  // out of the archive.
  ASSERT_EQ(ReadContainer(Run), TContainerResult::Read);
  EXPECT_FALSE(ReadPackage(Run));
  EXPECT_TRUE(Run.Items.empty());
}

TEST_F(PackageReading, NcxGivesTitleMetasAndNavigationPoints) {
  book_test::OpenFolderAsBook(Run, FixtureBook);
  ASSERT_EQ(ReadContainer(Run), TContainerResult::Read);
  // The package document has not been read here, so ReadNcx must manage without the manifest's
  // items.
  ASSERT_TRUE(ReadNcx(Run));

  EXPECT_EQ(Run.DocTitle, "O Livro");
  ASSERT_EQ(Run.DtbMetas.size(), 2u);
  EXPECT_EQ(Run.DtbMetas[0].Name, "dtb:uid");
  EXPECT_EQ(Run.DtbMetas[0].Content, "urn:uuid:1234");

  // Each row gives class, id, play order, label and target. Labels are converted to Windows-1252,
  // while targets keep their percent escapes and fragments.
  const TNavPoint expected[] = {
      {"chapter", "np1", "1", "Cap\xEDtulo 1", "Text/cap1.xhtml#sec1"},
      {"", "np2", "2", "Se\xE7\xE3o 1.1", "Text/cap1.xhtml#sec11"},
      {"", "np3", "3", "Cap\xEDtulo 2", "Text/cap%202.xhtml"},
      {"", "np4", "4", "Cap\xEDtulo 2", "Text/fim.xhtml"},  // no label: the previous text stays
  };
  ASSERT_EQ(Run.NavPoints.size(), std::size(expected));
  for (size_t i = 0; i < Run.NavPoints.size(); ++i) {
    EXPECT_EQ(Run.NavPoints[i].Class, expected[i].Class) << i;
    EXPECT_EQ(Run.NavPoints[i].Id, expected[i].Id) << i;
    EXPECT_EQ(Run.NavPoints[i].PlayOrder, expected[i].PlayOrder) << i;
    EXPECT_EQ(Run.NavPoints[i].Text, expected[i].Text) << i;
    EXPECT_EQ(Run.NavPoints[i].Src, expected[i].Src) << i;
  }
}

TEST_F(PackageReading, MissingNcxLeavesItsRecordsEmpty) {
  OpenBook({{"META-INF/container.xml", "<container><rootfile full-path=\"a/b.opf\"/></container>"},
                               {"a/b.opf", "<package/>"}});
  ASSERT_EQ(ReadContainer(Run), TContainerResult::Read);
  // A book without an NCX is an ordinary case: the result is false, and no records are added.
  EXPECT_FALSE(ReadNcx(Run));
  EXPECT_TRUE(Run.NavPoints.empty());
  EXPECT_TRUE(Run.DtbMetas.empty());
}

TEST_F(PackageReading, CopiesTheManifestImagesUnderTheirHrefNames) {
  book_test::OpenFolderAsBook(Run, FixtureBook);
  ASSERT_EQ(ReadContainer(Run), TContainerResult::Read);
  ASSERT_TRUE(ReadPackage(Run));
  Run.OutputFile = (Scratch / "livro.txt").string();
  Run.OutputBase = "LIVRO";
  // The image folder lies beside the output file and takes its name from OutputBase, so both
  // fields must be set before this call.
  const std::string folder = ImageFolder(Run);
  EXPECT_EQ(folder, (Scratch / "IMAGEM_LIVRO").string());
  fs::create_directories(folder);
  // An old file under the same name shows that copying replaces what is there; the last check
  // compares the bytes with the book's picture.
  std::ofstream(folder + "/capa.jpg") << "velha";

  // The result counts the images that could not be copied, so 0 means complete success. Here two
  // are copied and one is missing.
  EXPECT_EQ(CopyImages(Run, folder), 1);  // Images/sumida.gif is missing
  std::vector<std::string> copied;
  for (const auto& entry : fs::directory_iterator(folder)) copied.push_back(entry.path().filename());
  // Directory order is unspecified. In byte order the capital F sorts before the small c.
  std::sort(copied.begin(), copied.end());
  // `Fig1.PNG` is the manifest's spelling; the fixture's own file is `fig1.png`.
  EXPECT_EQ(copied, (std::vector<std::string>{"Fig1.PNG", "capa.jpg"}));
  EXPECT_EQ(ReadBytes(folder + "/capa.jpg"), ReadBytes(FixtureBook + "/OEBPS/Images/capa.jpg"));
}

TEST_F(PackageReading, FileNamesInAnyScriptAreFound) {
  // The package document, a chapter and an image named in Japanese; a name written with a reference;
  // ids in Japanese too, each itemref naming its own item only.
  OpenBook(
      {{"META-INF/container.xml", "<container><rootfile full-path=\"\xE6\x9C\xAC/\xE6\x9B\xB8.opf\"/></container>"},
       {"\xE6\x9C\xAC/\xE6\x9B\xB8.opf",
        "<package><manifest>"
        "<item id=\"\xE4\xB8\x80\" href=\"xhtml/\xE4\xB8\x80.xhtml\" media-type=\"application/xhtml+xml\"/>"
        "<item id=\"\xE4\xBA\x8C\" href=\"xhtml/%E4%BA%8C.xhtml\" media-type=\"application/xhtml+xml\"/>"
        "<item id=\"\xE4\xB8\x89\" href=\"xhtml/tr&#xEA;s&amp;quatro.xhtml\" media-type=\"application/xhtml+xml\"/>"
        "<item id=\"i\" href=\"\xE7\x94\xBB/\xE5\x86\x99\xE7\x9C\x9F.png\" media-type=\"image/png\"/>"
        "</manifest><spine><itemref idref=\"\xE4\xB8\x80\"/><itemref idref=\"\xE4\xBA\x8C\"/>"
        "<itemref idref=\"\xE4\xB8\x89\"/></spine></package>"},
       {"\xE6\x9C\xAC/xhtml/\xE4\xB8\x80.xhtml", "<p>primeiro</p>"},
       {"\xE6\x9C\xAC/xhtml/\xE4\xBA\x8C.xhtml", "<p>segundo</p>"},
       {"\xE6\x9C\xAC/xhtml/tr\xC3\xAAs&quatro.xhtml", "<p>terceiro</p>"},
       {"\xE6\x9C\xAC/\xE7\x94\xBB/\xE5\x86\x99\xE7\x9C\x9F.png", "png"}});
  // The three chapter hrefs reach their files by different routes: plain UTF-8, percent escapes
  // (`%E4%BA%8C`), and character references, where `&#xEA;` and `&amp;` give `três&quatro`.
  ASSERT_EQ(ReadContainer(Run), TContainerResult::Read);
  ASSERT_TRUE(ReadPackage(Run));
  Run.OutputFile = (Scratch / "livro.txt").string();
  Run.OutputBase = "LIVRO";
  const TBookTextReport report = WriteBookText(Run);
  EXPECT_TRUE(report.UnreadDocuments.empty());
  const std::string text = ReadBytes(Run.OutputFile);
  // Equal first and last positions mean that the word occurs exactly once. If the Japanese ids
  // were reduced to a common replacement, an itemref would match several items and a chapter would
  // be written again.
  for (const std::string word : {"primeiro", "segundo", "terceiro"}) {
    EXPECT_NE(text.find(word), std::string::npos) << word;
    EXPECT_EQ(text.find(word), text.rfind(word)) << word << " written more than once";
  }

  const std::string folder = ImageFolder(Run);
  fs::create_directories(folder);
  EXPECT_EQ(CopyImages(Run, folder), 0);
  EXPECT_EQ(ReadBytes(folder + "/\xE5\x86\x99\xE7\x9C\x9F.png"), "png");
}

TEST_F(PackageReading, WithoutNcxTheNavigationDocumentGivesTheContentsAndTheTargets) {
  // Two nav elements point at the same chapter, but just the one of type `toc` numbers its
  // targets. In the expected texts `Marcos`, from the landmarks, has no `(Local n)`.
  const char* navigation =
      "<html><head><title>Sum\xC3\xA1rio</title></head><body>"
      "<nav epub:type=\"toc\"><ol><li><a href=\"cap.xhtml#um\">Um</a></li><li><a href=\"cap.xhtml#dois\">Dois</a></li></ol></nav>"
      "<nav epub:type=\"landmarks\"><ol><li><a href=\"cap.xhtml#um\">Marcos</a></li></ol></nav></body></html>";
  const char* chapter = "<h1><a id=\"um\"/>Um</h1><p>texto</p><h1><a id=\"dois\"/>Dois</h1>";
  const std::string contents = "\r\n. Um (Local 1)\r\n. Dois (Local 2)\r\n";
  // The anchors sit inside the headings, yet each mark gets a line of its own ahead of the
  // heading's text and does not split it.
  const std::string chapterText = "\r\n~ Local 1\r\nUm\r\n\r\ntexto\r\n\r\n~ Local 2\r\nDois\r\n \r\n";
  const struct {
    const char* What;
    const char* Spine;
    std::string Text;
  } cases[] = {
      {"outside the spine: its table of contents first", "<itemref idref=\"c\"/>",
       contents + chapterText},
      // a link of another nav to a target is no contents entry and makes no mark
      {"in the spine: where the spine has it", "<itemref idref=\"n\"/><itemref idref=\"c\"/>",
       "\r\n. Um (Local 1)\r\n. Dois (Local 2)\r\n. Marcos \r\n" + chapterText},
  };
  for (const auto& c : cases) {
    Run = {};
    // `nav` is one word among several in `properties`, so the item has to be recognized by a word
    // of the list and not by the whole value.
    const std::string package = std::string("<package version=\"3.0\"><manifest>"
                                            "<item id=\"n\" href=\"nav.xhtml\" properties=\"scripted nav\"/>"
                                            "<item id=\"c\" href=\"cap.xhtml\"/></manifest><spine>") +
                                c.Spine + "</spine></package>";
    OpenBook({{"META-INF/container.xml", "<container><rootfile full-path=\"EPUB/p.opf\"/></container>"},
                                     {"EPUB/p.opf", package.c_str()},
                                     {"EPUB/nav.xhtml", navigation},
                                     {"EPUB/cap.xhtml", chapter}});
    ASSERT_EQ(ReadContainer(Run), TContainerResult::Read);
    ASSERT_TRUE(ReadPackage(Run));
    FindTocHref(Run);
    // The archive has no NCX, which leaves the navigation document as the source of the contents.
    EXPECT_FALSE(ReadNcx(Run));
    FindNavHref(Run);
    EXPECT_EQ(Run.NavHref, "nav.xhtml");
    Run.OutputFile = (Scratch / "livro.txt").string();
    Run.OutputBase = "LIVRO";
    EXPECT_TRUE(WriteBookText(Run).Written) << c.What;
    EXPECT_EQ(ReadBytes(Run.OutputFile), c.Text) << c.What;
  }

  // A table of contents that the guide names keeps its place; the navigation document is still
  // found, for its page list.
  Run.NavHref.clear();
  // The run still holds the last case's manifest, so FindNavHref can search it again without the
  // book being reopened.
  Run.TocHref = "cap.xhtml";
  FindNavHref(Run);
  EXPECT_EQ(Run.NavHref, "nav.xhtml");
}

TEST_F(PackageReading, ReadBookGivesTheTextItsTargetsAndReportsUnreadDocuments) {
  book_test::OpenFolderAsBook(Run, FixtureBook);
  ASSERT_EQ(ReadContainer(Run), TContainerResult::Read);
  ASSERT_TRUE(ReadPackage(Run));
  FindTocHref(Run);
  Run.OutputFile = (Scratch / "livro.txt").string();
  Run.OutputBase = "LIVRO";
  // Documents of the spine that cannot be read do not stop the writing. They are reported in spine
  // order by their manifest hrefs, whether the file is missing or the path leads out of the
  // archive.
  TBookTextReport report = WriteBookText(Run);
  EXPECT_TRUE(report.Written);
  EXPECT_EQ(report.UnreadDocuments, (std::vector<std::string>{"Text/falta.xhtml", "../../segredo.xhtml"}));
  const std::string text = ReadBytes(Run.OutputFile);
  // Searching backwards from position 0 can match at the very start alone, so this tests how the
  // text begins.
  EXPECT_EQ(text.rfind("      \r\nSum\xE1rio\r\n", 0), 0u) << text;
  EXPECT_NE(text.find("~ Local 1\r\nCap\xEDtulo 1\r\n"), std::string::npos);
  EXPECT_NE(text.find("~ Local 2\r\nCap\xEDtulo 2\r\n"), std::string::npos);
  EXPECT_EQ(text.find("SEGREDO"), std::string::npos);
}

// The words after the line "~ Local n" up to the next line with text that is no other mark, and
// how many such lines the text has.
std::pair<std::string, int> AfterMark(const std::string& text, int number) {
  // The line ends on both sides are part of the pattern, so number 1 does not match the line of
  // `Local 10`.
  const std::string mark = "\r\n~ Local " + std::to_string(number) + "\r\n";
  int count = 0;
  // Advancing by one character, not by the pattern's length, matters for marks on consecutive
  // lines: the CR LF that ends one match also begins the next.
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) ++count;
  size_t at = text.find(mark);
  if (at == std::string::npos) return {"", 0};
  for (at += mark.size(); at < text.size();) {
    // A last line without CR LF ends at the end of the text; `at` then passes the size and the
    // loop stops.
    const size_t end = std::min(text.find("\r\n", at), text.size());
    const std::string line = text.substr(at, end - at);
    at = end + 2;
    const size_t first = line.find_first_not_of(' '), last = line.find_last_not_of(' ');
    // Blank lines and other mark lines are skipped. When two entries share a target, the first
    // mark is followed by the second, and both must lead to the same words.
    if (first != std::string::npos && !line.starts_with("~ ")) return {line.substr(first, last - first + 1), count};
  }
  return {"", count};
}

// Every contents entry, whatever gives the contents, leads to one mark at its target: the start
// of a document linked whole, or the element with its id, whatever its tag.
TEST_F(PackageReading, EveryContentsEntryLeadsToOneMarkAtItsTarget) {
  // Of these seven links six become entries. The address on the web gets no mark, while
  // `../Text/cap1.xhtml#sec1` is a second way to write an earlier target and still gets a number
  // of its own, so entries 2 and 6 lead to the same heading.
  const char* toc =
      "<html><body><h1>Sum\xC3\xA1rio</h1><p><a href=\"cap1.xhtml\">Cap\xC3\xADtulo um</a></p>"
      "<p><a href=\"cap1.xhtml#sec1\">Primeira</a></p><p><a href=\"cap1.xhtml#sec10\">D\xC3\xA9" "cima</a></p>"
      "<p><a href=\"cap%202.xhtml#fim\">Fim</a></p><p><a href=\"sub/cap3.xhtml#s3\">Tr\xC3\xAAs</a></p>"
      "<p><a href=\"../Text/cap1.xhtml#sec1\">De novo</a></p><p><a href=\"http://x.org/\">Fora</a></p></body></html>";
  // These targets start from the folder of `toc.ncx`, hence the `Text/` in front, while the links
  // in the contents document start from `Text` itself.
  const char* ncx =
      "<ncx><navMap><navPoint id=\"a\"><navLabel><text>Um</text></navLabel><content src=\"Text/cap1.xhtml\"/></navPoint>"
      "<navPoint id=\"b\"><navLabel><text>Dez</text></navLabel><content src=\"Text/cap1.xhtml#sec10\"/></navPoint>"
      "<navPoint id=\"c\"><navLabel><text>Fim</text></navLabel><content src=\"Text/cap%202.xhtml#fim\"/></navPoint>"
      "</navMap></ncx>";
  // The page list's link must give a page mark, `~ Página 2`, and take no number from the contents
  // entries.
  const char* nav =
      "<html><body><nav epub:type=\"toc\"><ol><li><a href=\"cap1.xhtml#sec10\">Dez</a></li>"
      "<li><a href=\"sub/cap3.xhtml\">Tr\xC3\xAAs</a></li></ol></nav>"
      "<nav epub:type=\"page-list\"><ol><li><a href=\"cap1.xhtml#p2\">2</a></li></ol></nav></body></html>";
  // `sec1` is the beginning of `sec10`, so ids have to be compared whole. The link inside the
  // paragraph is no contents entry and must not add a mark. `Abre` comes before any id, which
  // makes it the expected text for a link to the whole document.
  const char* chapter1 =
      "<html><body><p>Abre</p><h1 id=\"sec1\">Primeira se\xC3\xA7\xC3\xA3o</h1><p>ver <a href=\"#sec10\">sec10</a></p>"
      "<span id=\"p2\"/><section id=\"sec10\"><p>D\xC3\xA9" "cima se\xC3\xA7\xC3\xA3o</p></section></body></html>";
  const struct {
    const char* What;
    const char* Guide;
    const char* Extra;  // manifest items beyond the chapters (the navigation document gives the page list)
    std::vector<std::string> After;  // the text after each entry's mark, in order
    std::string Contents;            // how the contents list shows its first entry
    bool ContentsInSpine = true;
  } cases[] = {
      {"the guide's contents document",
       "<guide><reference type=\"toc\" href=\"Text/toc.xhtml\"/></guide>",
       "<item id=\"n\" href=\"Text/nav.xhtml\" properties=\"nav\"/>",
       {"Abre", "Primeira se\xE7\xE3o", "D\xE9" "cima se\xE7\xE3o", "Fim", "Tr\xEAs", "Primeira se\xE7\xE3o"},
       "Cap\xEDtulo um (Local 1)"},
      {"the NCX without a guide", "", "<item id=\"ncx\" href=\"toc.ncx\" media-type=\"application/x-dtbncx+xml\"/>",
       {"Abre", "D\xE9" "cima se\xE7\xE3o", "Fim"}, ". Um (Local 1)"},
      {"only a navigation document", "", "<item id=\"n\" href=\"Text/nav.xhtml\" properties=\"nav\"/>",
       {"D\xE9" "cima se\xE7\xE3o", "Tr\xEAs"}, ". Dez (Local 1)"},
      {"the guide's contents document outside the spine: shown first",
       "<guide><reference type=\"toc\" href=\"Text/toc.xhtml\"/></guide>", "",
       {"Abre", "Primeira se\xE7\xE3o", "D\xE9" "cima se\xE7\xE3o", "Fim", "Tr\xEAs", "Primeira se\xE7\xE3o"},
       "Cap\xEDtulo um (Local 1)", false},
  };
  for (const auto& c : cases) {
    Run = {};
    const std::string package =
        std::string("<package version=\"3.0\"><manifest>"
                    "<item id=\"toc\" href=\"Text/toc.xhtml\"/><item id=\"c1\" href=\"Text/cap1.xhtml\"/>"
                    "<item id=\"c2\" href=\"Text/cap%202.xhtml\"/><item id=\"c3\" href=\"Text/sub/cap3.xhtml\"/>") +
        c.Extra + "</manifest><spine>" + (c.ContentsInSpine ? "<itemref idref=\"toc\"/>" : "") +
        "<itemref idref=\"c1\"/><itemref idref=\"c2\"/>"
        "<itemref idref=\"c3\"/></spine>" + c.Guide + "</package>";
    // The NCX has navigation points just in the case whose manifest lists it; elsewhere it is an
    // empty `<ncx/>`, so the marks there must come from the guide's document or the navigation
    // document. The cases write the same file names, so each overwrites the previous book.
    OpenBook({{"META-INF/container.xml", "<container><rootfile full-path=\"OEBPS/p.opf\"/></container>"},
              {"OEBPS/p.opf", package.c_str()},
              {"OEBPS/Text/toc.xhtml", toc},
              {"OEBPS/Text/nav.xhtml", nav},
              {"OEBPS/Text/cap1.xhtml", chapter1},
              {"OEBPS/Text/cap 2.xhtml", "<p>ainda</p><p id=\"fim\">Fim</p>"},
              {"OEBPS/Text/sub/cap3.xhtml", "<section id=\"s3\"><h2>Tr\xC3\xAAs</h2></section>"},
              {"OEBPS/toc.ncx", std::string_view(c.Extra).find("ncx") != std::string_view::npos ? ncx : "<ncx/>"}});
    ASSERT_EQ(ReadContainer(Run), TContainerResult::Read);
    ASSERT_TRUE(ReadPackage(Run));
    FindTocHref(Run);
    // The result is left unchecked because the NCX is empty in most cases, and what it yields
    // shows in the marks below.
    ReadNcx(Run);
    FindNavHref(Run);
    Run.OutputFile = (Scratch / "livro.txt").string();
    Run.OutputBase = "LIVRO";
    ASSERT_TRUE(WriteBookText(Run).Written) << c.What;
    const std::string text = ReadBytes(Run.OutputFile);
    // Stops the test if the number of targets differs, since the loop below pairs entry i with
    // mark i + 1.
    ASSERT_EQ(Run.Locals.size(), c.After.size()) << c.What << "\n" << text;
    for (size_t i = 0; i < c.After.size(); ++i) {
      const auto [after, count] = AfterMark(text, static_cast<int>(i) + 1);
      EXPECT_EQ(count, 1) << c.What << ": entry " << i + 1 << "\n" << text;
      EXPECT_EQ(after, c.After[i]) << c.What << ": entry " << i + 1;
    }
    // One number past the last entry must not appear: with six entries, there is no `~ Local 7`.
    EXPECT_EQ(text.find("~ Local " + std::to_string(c.After.size() + 1)), std::string::npos) << c.What;
    EXPECT_NE(text.find(c.Contents), std::string::npos) << c.What << "\n" << text;
    // The page list belongs to the navigation document, so a page mark is expected where the
    // manifest lists that document, even when the guide provides the contents.
    if (std::string_view(c.Extra).find("nav") != std::string_view::npos) {
      EXPECT_NE(text.find("\r\n~ P\xE1gina 2\r\n"), std::string::npos) << c.What << ": the page list's page";
    }
  }
}

}  // namespace
}  // namespace book
