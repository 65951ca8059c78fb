/*
 * Checks that backslashes in a book path become forward slashes, and that a path already written
 * with forward slashes comes back unchanged.
 */
#include "book/path_parts.h"

#include <gtest/gtest.h>

namespace {

TEST(PathSeparators, BookSeparatorsBecomeSlashes) {
  EXPECT_EQ(book::ToForwardSlashes("OEBPS\\Text\\cap1.xhtml"), "OEBPS/Text/cap1.xhtml");
  EXPECT_EQ(book::ToForwardSlashes("OEBPS/Text/cap1.xhtml"), "OEBPS/Text/cap1.xhtml");
}

}  // namespace
