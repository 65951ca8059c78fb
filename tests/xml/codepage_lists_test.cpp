// The Windows-1252 decoder and the name-sorted lists the parser keeps its attributes in.

#include <gtest/gtest.h>

#include "xml/LibXmlParser.h"
#include "xml/codepage.h"

TEST(XmlCodePage, Utf8ToCodePage) {
  struct Case { const char* utf8; const char* expected; };
  const Case cases[] = {
      {"plain", "plain"},
      {"\xC3\xA9\xC3\x87", "\xE9\xC7"},                 // two-byte letters
      {"\xE2\x82\xAC\xE2\x80\x9C\xC5\xB8", "\x80\x93\x9F"},  // euro, left quote, Y diaeresis
      {"\xC2\x81\xC2\x9D", "\x81\x9D"},                 // unassigned bytes stand for themselves
      {"\xC2\x80", "\xBF"},                             // U+0080 has no byte
      {"\xE2\x98\x83x", "\xBFx"},                       // no byte for the snowman
      {"\x80x", "\xBFx"},                               // lone continuation byte: replaced alone
      {"\xFFx", "\xBFx"},
      {"\xF8\x88\x80\x80\x80x", "\xBFx"},               // five-byte lead skips four bytes
      {"a\xE2\x82", "a\xBF"},                           // sequence cut off by the end
  };
  for (const Case& c : cases) EXPECT_EQ(xml::Utf8ToCodePage(c.utf8, '\xBF'), c.expected) << c.utf8;
}

TEST(XmlCodePage, CharacterFor) {
  xml::TXmlParser parser;
  EXPECT_EQ(parser.CharacterFor('A'), 'A');
  EXPECT_EQ(parser.CharacterFor(0xE7), '\xE7');
  EXPECT_EQ(parser.CharacterFor(0x2122), '\x99');
  EXPECT_EQ(parser.CharacterFor(0x8D), '\x8D');
  EXPECT_EQ(parser.CharacterFor(0x3B1), '\xBF');
  EXPECT_EQ(parser.CharacterFor(0x1F600), '\xBF');
}

TEST(XmlLists, SortedInsertionAndBisection) {
  xml::TNvpList<> list;
  EXPECT_EQ(list.FindNode("a"), nullptr);
  for (const char* name : {"m", "b", "z", "B", "m", "a"}) {
    auto node = std::make_unique<xml::TNvpNode>();
    node->Name = name;
    node->Value = std::string(name) + std::to_string(list.Count());
    list.AddSorted(std::move(node));
  }
  std::string order;
  for (const auto& node : list) order += node->Value + " ";
  // Byte-wise order; an equal name goes before the existing ones.
  EXPECT_EQ(order, "B3 a5 b1 m4 m0 z2 ");
  for (const char* name : {"B", "a", "b", "z"}) EXPECT_EQ(list.ValueOf(name)[0], name[0]);
  EXPECT_EQ(list.ValueOf("m")[0], 'm');
  EXPECT_EQ(list.FindNode("c"), nullptr);
  EXPECT_EQ(list.FindNode("0"), nullptr);
  EXPECT_EQ(list.FindNode("zz"), nullptr);
  EXPECT_EQ(list.ValueOf("A"), "");
}

// The list against a plain model of it (a vector kept sorted by inserting each node before the
// first one whose name is not smaller), over short and long lists, duplicate names, names coming
// in descending order, lookups between additions and nodes taken out.
TEST(XmlLists, LongListsKeepTheOrderAndLookupsOfSortedInsertion) {
  struct Case { int count, distinct; bool descending; };
  for (const Case c : {Case{6, 3, false}, Case{40, 40, true}, Case{300, 70, false}, Case{2000, 2000, true}}) {
    xml::TNvpList<> list;
    std::vector<const xml::TNvpNode*> model;
    auto check = [&](const char* when) {
      std::vector<const xml::TNvpNode*> listed;
      for (const auto& node : list) listed.push_back(node.get());
      ASSERT_EQ(listed, model) << when << " " << c.count;
      for (int n = -1; n <= c.distinct; ++n) {
        const std::string name = "n" + std::to_string(n);
        // The model's bisection, as the list's search is specified.
        std::ptrdiff_t low = 0, high = static_cast<std::ptrdiff_t>(model.size()), previous = -1;
        const xml::TNvpNode* expected = nullptr;
        for (;;) {
          std::ptrdiff_t middle = (low + high) / 2;
          if (middle == previous || middle >= high) break;
          int order = model[middle]->Name.compare(name);
          if (order == 0) { expected = model[middle]; break; }
          if (order < 0) low = middle; else high = middle;
          previous = middle;
        }
        ASSERT_EQ(list.FindNode(name), expected) << when << " " << name;
      }
    };
    for (int i = 0; i < c.count; ++i) {
      const int key = c.descending ? c.count - 1 - i : (i * 7919) % c.distinct;
      auto node = std::make_unique<xml::TNvpNode>();
      node->Name = "n" + std::to_string(key % c.distinct);
      const xml::TNvpNode* added = node.get();
      list.FindNode(node->Name);
      list.AddSorted(std::move(node));
      auto at = std::lower_bound(model.begin(), model.end(), added->Name,
                                 [](const xml::TNvpNode* a, const std::string& b) { return a->Name < b; });
      model.insert(at, added);
      if (i == c.count / 2) check("half filled");
    }
    check("filled");
    for (std::size_t i = 0; i < model.size(); i += 3) {
      EXPECT_EQ(list.Detach(model[i]).get(), model[i]);
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
    }
    check("thinned");
  }
}
