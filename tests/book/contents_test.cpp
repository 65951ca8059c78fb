// Where a contents link leads: a manifest href, decoded and normalised, and the fragment.
#include "book/contents.h"

#include <gtest/gtest.h>

namespace book {
namespace {

// Runs ResolveHref over a table of bases and hrefs and compares both halves of each result. The
// rows fix that percent signs are decoded in path and fragment alike, that a lone fragment leads
// back to the base document, that steps above the root are dropped, and that a full web address is
// kept apart from its fragment.
TEST(Contents, ResolvesAnHrefAgainstTheDocumentThatWritesIt) {
  const struct {
    const char* Base;
    const char* Href;
    const char* Document;
    const char* Fragment;
  } cases[] = {
      {"Text/toc.xhtml", "cap1.xhtml", "Text/cap1.xhtml", ""},
      {"Text/toc.xhtml", "cap1.xhtml#sec1", "Text/cap1.xhtml", "sec1"},
      {"Text/toc.xhtml", "#fim", "Text/toc.xhtml", "fim"},
      {"Text/toc.xhtml", "../Text/./sub/cap3.xhtml#s3", "Text/sub/cap3.xhtml", "s3"},
      {"Text/toc.xhtml", "cap%202.xhtml#n%C3%A3o", "Text/cap 2.xhtml", "n\xC3\xA3o"},
      {"toc.ncx", "Text/cap1.xhtml#Sec1", "Text/cap1.xhtml", "Sec1"},
      {"", "Text/cap%202.xhtml", "Text/cap 2.xhtml", ""},
      {"Text/toc.xhtml", "../../../fora.xhtml", "fora.xhtml", ""},
      {"Text/toc.xhtml", "http://exemplo.org/a.xhtml#b", "http://exemplo.org/a.xhtml", "b"},
  };
  for (const auto& c : cases) {
    const THrefTarget target = ResolveHref(c.Base, c.Href);
    // The pair is printed on failure because a failed EXPECT_EQ lets the remaining rows run.
    EXPECT_EQ(target.Document, c.Document) << c.Base << " " << c.Href;
    EXPECT_EQ(target.Fragment, c.Fragment) << c.Base << " " << c.Href;
  }
}

}  // namespace
}  // namespace book
