/*
 * Checks how book text is cut into CR LF lines with runs of blank lines reduced to their first,
 * and how the image list is appended. A TBookLines hands its output to a callback, which here
 * appends to a string that is compared afterwards. A table covers chosen cases, and a second,
 * simpler splitter checks short texts exhaustively.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/book_lines.h"
#include "book/lvvars.h"

namespace book {
namespace {

struct TLinesCase {
  const char* What;
  std::string Input;
  std::string Expected;
};

TEST(BookLines, EndInCrLfAndKeepTheFirstOfEveryBlankRun) {
  const TLinesCase cases[] = {
      {"every kind of line end", "a\r\nb\nc\rd\n\re", "a\r\nb\r\nc\r\nd\r\n\r\ne\r\n"},
      {"a line end at the very end starts no line", "a\r\n", "a\r\n"},
      {"a CR at the very end", "a\r", "a\r\n"},
      {"nothing", "", ""},
      {"blank runs keep their first line", "\r\n \r\na\r\n\r\n\t\r\n  \r\nb\r\n\r\n\r\n",
       "\r\na\r\n\r\nb\r\n\r\n"},
      {"a lone blank line stays as it is", " ", " \r\n"},
      {"characters above 127 are not blank", "\r\n\xA0\r\n\r\n", "\r\n\xA0\r\n\r\n"},
      {"dropped lines between kept ones", "a\r\n \r\n\r\n \nb\r\n\r\n\r\nc", "a\r\n \r\nb\r\n\r\nc\r\n"},
  };
  // No closing call follows AddText, so a last line without a line end must already be written
  // when it returns.
  for (const TLinesCase& c : cases) {
    std::string written;
    TBookLines lines([&written](std::string_view bytes) { written += bytes; });
    lines.AddText(c.Input);
    EXPECT_EQ(written, c.Expected) << c.What;
  }

  // Every text of up to six characters from "a", " ", CR and LF, against splitting into lines,
  // dropping blank lines that follow a blank line and ending each kept line in CR LF.
  const char alphabet[] = {'a', ' ', '\r', '\n'};
  for (int length = 0; length <= 6; ++length) {
    // Each character takes two bits of code, lowest pair first, so length 6 gives 4096 texts. With
    // length 2, code 9 is binary 10 01: a space, then CR.
    for (int code = 0; code < 1 << (2 * length); ++code) {
      std::string text;
      for (int i = 0; i < length; ++i) text += alphabet[(code >> (2 * i)) & 3];
      std::string expected, line;
      bool previousBlank = false;
      // Runs one step past the text so that an unfinished last line is handled like the others.
      for (size_t i = 0; i <= text.size(); ++i) {
        const bool atEnd = i == text.size();
        if (!atEnd && text[i] != '\r' && text[i] != '\n') {
          line += text[i];
          continue;
        }
        if (atEnd && line.empty()) break;
        const bool blank = line.find('a') == std::string::npos;
        if (!(blank && previousBlank)) expected += line + "\r\n";
        previousBlank = blank;
        line.clear();
        // CR LF is one line end, while LF CR is two and yields an empty line between them.
        if (!atEnd && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      }
      std::string written;
      TBookLines lines([&written](std::string_view bytes) { written += bytes; });
      lines.AddText(text);
      ASSERT_EQ(written, expected) << testing::PrintToString(text);
    }
  }

  // The texts of successive documents go on as one: a run of blanks spans the documents.
  std::string written;
  TBookLines lines([&written](std::string_view bytes) { written += bytes; });
  // The lone space opens a blank run, which swallows both empty lines at the start of the second
  // text.
  lines.AddText("a\r\n ");
  lines.AddText("\r\n\r\nb");
  EXPECT_EQ(written, "a\r\n \r\nb\r\n");
}

TEST(BookLines, ListTheImages) {
  const std::vector<TImagem> images = {{"~ Imagem 1 ", " /saida/IMAGEM_X/A.JPG "},
                                       {"~ Imagem 2 ", "/saida/IMAGEM_X/B.PNG"}};
  std::string written;
  TBookLines lines([&written](std::string_view bytes) { written += bytes; });
  lines.AddText("texto\r\n\r\n");
  lines.AddImageList(images);
  // Names and paths lose their outer blanks. Each image gets an empty line before it, even after
  // the blank line that ends the text.
  EXPECT_EQ(written,
            "texto\r\n\r\n\r\n~ Imagem 1: /saida/IMAGEM_X/A.JPG\r\n\r\n~ Imagem 2: /saida/IMAGEM_X/B.PNG\r\n");
}

}  // namespace
}  // namespace book
