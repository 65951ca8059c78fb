// UTF-16 documents: told by a byte-order mark or by their first '<', in either byte order, read
// like the same document in UTF-8.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "parts.h"
#include "tests/xml/encoding_forms.h"
#include "xml/codepage.h"

namespace {

using Lines = std::vector<std::string>;

// The clef lies above U+FFFF, so UTF-16 needs a surrogate pair for it. The entity O checks that
// the internal subset is read too, since an undeclared name would come out as the letter O.
const std::u32string kBody =
    U"<!DOCTYPE livro [<!ENTITY O \"&#x201C;\">]>\n"
    U"<livro titulo=\"Ação\"><p>&O;Olá, 𝄞 mundo&#x2014;fim</p><br/></livro>";

// Text is expected in code page 1252: the quote is 93, the dash 97, and the clef, which has no
// code there, BF. The line break after the DOCTYPE gives no part. "fim" is a separate literal
// because its f would otherwise be read as a hexadecimal digit of \x97.
const Lines kBodyParts = {
    "4|||",
    "5|livro|titulo=A\xE7\xE3o|",
    "5|p||",
    "8|p||\x93Ol\xE1, \xBF mundo\x97" "fim",
    "7|p||\x93Ol\xE1, \xBF mundo\x97" "fim",
    "6|br||\x93Ol\xE1, \xBF mundo\x97" "fim",
    "7|livro||\x93Ol\xE1, \xBF mundo\x97" "fim",
};

Lines WithDeclaration(const std::string& encoding) {
  Lines lines = {"1||encoding=" + encoding + ",version=1.0|", "4||encoding=" + encoding + ",version=1.0|"};
  // Starts at 1 because the DOCTYPE line at 0 is replaced by one that carries the declaration's
  // attributes. From the first element on, the tags set their own attributes and the lines are the
  // same.
  for (std::size_t i = 1; i < kBodyParts.size(); ++i) lines.push_back(kBodyParts[i]);
  return lines;
}

TEST(XmlUtf16, EveryByteOrderWithOrWithoutMarkAndDeclaration) {
  const struct {
    Form form;
    bool mark;
    const char32_t* declared;  // the declaration's encoding, none when null
    const char* declaredEncoding;
  } cases[] = {
      {Form::LittleEndian, true, nullptr, "UTF-16"},
      {Form::BigEndian, true, nullptr, "UTF-16"},
      {Form::LittleEndian, true, U"UTF-16", "UTF-16"},
      {Form::BigEndian, true, U"utf-16", "utf-16"},
      {Form::LittleEndian, false, U"UTF-16LE", "UTF-16LE"},
      {Form::BigEndian, false, U"UTF-16BE", "UTF-16BE"},
      {Form::Utf8, true, nullptr, "UTF-8"},
      {Form::Utf8, false, U"UTF-16", "UTF-16"},  // a false claim: the bytes are UTF-8
  };
  for (const auto& c : cases) {
    std::u32string text = kBody;
    if (c.declared) text = U"<?xml version=\"1.0\" encoding=\"" + std::u32string(c.declared) + U"\"?>" + text;
    xml::TXmlParser parser;
    parser.LoadText(Encode(text, c.form, c.mark));
    const Lines parts = xml_test::ScanAll(parser);
    SCOPED_TRACE(std::string(c.declaredEncoding) + (c.mark ? " with mark" : ""));
    EXPECT_EQ(parts, c.declared ? WithDeclaration(c.declaredEncoding) : kBodyParts);
    // The name is kept as the document spells it, so "utf-16" stays in lower case; without a
    // declaration the mark supplies it.
    EXPECT_EQ(parser.DeclaredEncoding, c.declaredEncoding);
  }
}

TEST(XmlUtf16, LoadedFromAFile) {
  // An array and not a pointer to a literal, because mkdtemp writes the final name over the X
  // characters.
  char folder[] = "/tmp/xmlutf16XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string path = std::string(folder) + "/pacote.opf";
  {
    // The inner block closes the stream, so all bytes are in the file before LoadFile opens it.
    std::ofstream file(path, std::ios::binary);
    file << Encode(U"<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + kBody, Form::BigEndian, true);
  }
  xml::TXmlParser parser;
  ASSERT_TRUE(parser.LoadFile(path));
  EXPECT_EQ(xml_test::ScanAll(parser), WithDeclaration("UTF-16"));
  std::filesystem::remove_all(folder);
}

// A document cut off in the middle of a character ends in one replacement character.
TEST(XmlUtf16, CutOffDocument) {
  std::string bytes = Encode(U"<a>x</a>y", Form::LittleEndian, true);
  // The last unit, y, is 79 00; without its final byte a lone 79 remains, which must give BF and
  // not y.
  bytes.pop_back();
  EXPECT_EQ(xml_test::Parts(bytes), (Lines{"5|a||", "8|a||x", "7|a||x", "8|a||\xBF"}));
}

TEST(XmlUtf16, DecoderPiecesAndBrokenSurrogates) {
  const struct {
    std::string bytes;  // little-endian units
    xml::TUtf16Order order;
    std::string utf8;
    // Bytes consumed, not bytes written: "a" followed by a lone high surrogate uses 2 of its 4
    // bytes, and the caller has to offer the other 2 again with the next piece.
    std::size_t used;
  } cases[] = {
      {std::string("a\0\xE9\0\xAC\x20", 6), xml::TUtf16Order::LittleEndian, "a\xC3\xA9\xE2\x82\xAC", 6},
      {std::string("\0a\0\xE9\x20\xAC", 6), xml::TUtf16Order::BigEndian, "a\xC3\xA9\xE2\x82\xAC", 6},
      {std::string("\x34\xD8\x1E\xDD", 4), xml::TUtf16Order::LittleEndian, "\xF0\x9D\x84\x9E", 4},
      // A high surrogate at the end waits for the next piece; so does an odd byte.
      {std::string("a\0\x34\xD8", 4), xml::TUtf16Order::LittleEndian, "a", 2},
      {std::string("a\0b", 3), xml::TUtf16Order::LittleEndian, "a", 2},
      // Unpaired surrogates.
      {std::string("\x1E\xDDx\0", 4), xml::TUtf16Order::LittleEndian, "\xEF\xBF\xBDx", 4},
      {std::string("\x34\xD8x\0", 4), xml::TUtf16Order::LittleEndian, "\xEF\xBF\xBDx", 4},
  };
  for (const auto& c : cases) {
    // The leading "=" shows that the decoder appends to the string and does not overwrite it.
    std::string out = "=";
    EXPECT_EQ(xml::AppendUtf16AsUtf8(c.bytes, c.order, out), c.used) << c.utf8;
    EXPECT_EQ(out, "=" + c.utf8);
  }
}

TEST(XmlUtf16, Detection) {
  const struct {
    std::string head;
    xml::TUtf16Order order;
    std::size_t markSize;
  } cases[] = {
      {"\xFF\xFE<", xml::TUtf16Order::LittleEndian, 2},
      {"\xFE\xFF", xml::TUtf16Order::BigEndian, 2},
      {std::string("<\0?\0", 4), xml::TUtf16Order::LittleEndian, 0},
      {std::string("\0<\0?", 4), xml::TUtf16Order::BigEndian, 0},
      {"\xEF\xBB\xBF<", xml::TUtf16Order::None, 0},
      {"<?xml", xml::TUtf16Order::None, 0},
      {"<", xml::TUtf16Order::None, 0},
      {"", xml::TUtf16Order::None, 0},
  };
  for (const auto& c : cases) {
    // Set to a value no case expects, so the test fails if DetectUtf16 leaves the size unwritten
    // when there is no UTF-16 mark.
    std::size_t markSize = 9;
    EXPECT_EQ(xml::DetectUtf16(c.head, markSize), c.order) << c.head;
    EXPECT_EQ(markSize, c.markSize) << c.head;
  }
}

}  // namespace
