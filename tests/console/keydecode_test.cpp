// Terminal input decoding, from the byte sequences of real terminals (tests/fixtures/keys/).
#include "console/keydecode.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/cp1252.h"

namespace {

using console::TInputEvent;
using console::TKeyDecoder;

// Gives a key code the name the fixtures use. The table is asked first, then digits and letters,
// then function keys; a code that fits none comes out as "vk" and its decimal number, so an
// unexpected key still shows in a failure message.
std::string KeyName(int virtual_key) {
  static const std::map<int, std::string> names = {
      {0, "none"},      {0x03, "Cancel"}, {0x08, "Back"},  {0x09, "Tab"},   {0x0D, "Enter"},
      {0x10, "Shift"},  {0x11, "Ctrl"},   {0x12, "Alt"},   {0x13, "Pause"}, {0x1B, "Esc"},
      {0x20, "Space"},  {0x21, "PgUp"},   {0x22, "PgDn"},  {0x23, "End"},   {0x24, "Home"},
      {0x25, "Left"},   {0x26, "Up"},     {0x27, "Right"}, {0x28, "Down"},  {0x2D, "Insert"},
      {0x2E, "Delete"},
  };
  if (auto found = names.find(virtual_key); found != names.end()) return found->second;
  // For digits and capital letters the virtual key code equals the ASCII code, so the code itself
  // is the name.
  if ((virtual_key >= '0' && virtual_key <= '9') || (virtual_key >= 'A' && virtual_key <= 'Z'))
    return std::string(1, static_cast<char>(virtual_key));
  // 0x70 is F1: 0x70 - 0x6F = 1, and 0x7B gives F12.
  if (virtual_key >= 0x70 && virtual_key <= 0x7B) return "F" + std::to_string(virtual_key - 0x6F);
  return "vk" + std::to_string(virtual_key);
}

// Each modifier brings its own leading blank and the order is fixed, so an expected text must say
// "shift ctrl alt" in that order. With none held the result is empty.
std::string Modifiers(const console::TKeyModifiers& modifiers) {
  return std::string(modifiers.Shift ? " shift" : "") + (modifiers.Ctrl ? " ctrl" : "") +
         (modifiers.Alt ? " alt" : "");
}

std::string Describe(const TInputEvent& event) {
  using TType = TInputEvent::TType;
  switch (event.Type) {
    case TType::KeyDown: return "down " + KeyName(event.VirtualKey) + Modifiers(event.Modifiers);
    case TType::KeyUp: return "up " + KeyName(event.VirtualKey) + Modifiers(event.Modifiers);
    // The character is written as its decimal code, so control characters stay readable: Esc is
    // "char 27".
    case TType::Char: return "char " + std::to_string(event.Character) + Modifiers(event.Modifiers);
    case TType::FocusIn: return "focus in";
    case TType::FocusOut: return "focus out";
    case TType::KeyboardFlags: return "flags " + std::to_string(event.Flags);
    // Pasted text is held in Windows-1252, while expected texts are UTF-8; without the conversion
    // accented letters would never compare equal.
    case TType::Paste: return "paste " + platform::Cp1252ToUtf8(event.Text);
    case TType::Mouse: {
      // Indexed by the numeric value of the button, so the names must stay in the order of that
      // enumeration.
      static const char* buttons[] = {"none", "left", "middle", "right", "wheelup", "wheeldown"};
      return std::string("mouse ") + buttons[static_cast<int>(event.Button)] +
             (event.Pressed ? " press " : " release ") + std::to_string(event.Column) + " " +
             std::to_string(event.Row) + (event.Motion ? " motion" : "") +
             Modifiers(event.Modifiers);
    }
  }
  return "?";
}

// Joins the events with ", ". No events give an empty string, which is how a test says that input
// produced nothing.
std::string Describe(const std::vector<TInputEvent>& events) {
  std::string text;
  for (const TInputEvent& event : events) text += (text.empty() ? "" : ", ") + Describe(event);
  return text;
}

// \e, \r, \n, \t, \\ and \xNN escapes of the fixture files.
std::string Unescape(const std::string& text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash that ends the text has nothing to escape and is kept as it is.
    if (text[i] != '\\' || i + 1 >= text.size()) {
      bytes += text[i];
      continue;
    }
    // Steps onto the letter after the backslash; the loop's own increment then passes it.
    char kind = text[++i];
    switch (kind) {
      case 'e': bytes += '\x1b'; break;
      case 'r': bytes += '\r'; break;
      case 'n': bytes += '\n'; break;
      case 't': bytes += '\t'; break;
      case 'x':
        // Reads two hex digits: for \x1b, i stands on the 'x', "1b" becomes 27, and i moves on to
        // the 'b'. std::stoi throws when no hex digit follows.
        bytes += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
        i += 2;
        break;
      // Turns a doubled backslash into one; any other unlisted letter simply loses its backslash.
      default: bytes += kind; break;
    }
  }
  return bytes;
}

// source is the sequence as written in the fixture, for failure messages; bytes is the same with
// its escapes resolved, as fed to the decoder.
struct TRecordedKey {
  std::string terminal, source, bytes, expected;
};

std::vector<TRecordedKey> LoadFixtures() {
  std::vector<TRecordedKey> keys;
  for (const char* terminal : {"xterm", "linux", "rxvt", "tmux", "kitty"}) {
    std::ifstream in(std::string(LIVRAUD_SOURCE_DIR) + "/tests/fixtures/keys/" + terminal + ".txt");
    // EXPECT rather than ASSERT, because ASSERT macros can't be used in a function that returns a
    // value. A file that did not open yields no lines, and the loop goes on with the next
    // terminal.
    EXPECT_TRUE(in) << terminal;
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      // The line is split at the first " =>": "\e[A => down Up" gives the source "\e[A" and the
      // expected text "down Up". Nothing after the arrow means that no event is expected.
      std::size_t arrow = line.find(" =>");
      EXPECT_NE(arrow, std::string::npos) << line;
      // Needed after the recorded failure: npos + 3 wraps round to 2, and substr would take a
      // wrong piece as the expected text.
      if (arrow == std::string::npos) continue;
      std::string expected = line.substr(arrow + 3);
      if (!expected.empty() && expected[0] == ' ') expected.erase(0, 1);
      keys.push_back({terminal, line.substr(0, arrow), Unescape(line.substr(0, arrow)), expected});
    }
  }
  return keys;
}

// Decodes with a fresh decoder, so nothing is carried over between calls. FlushPending plays the
// part of the caller's timeout and releases what Feed held back, such as a lone ESC.
std::vector<TInputEvent> DecodeWhole(const std::string& bytes) {
  TKeyDecoder decoder;
  std::vector<TInputEvent> events;
  decoder.Feed(bytes, events);
  decoder.FlushPending(events);
  return events;
}

TEST(KeyDecoder, RecordedSequencesOfRealTerminals) {
  std::vector<TRecordedKey> keys = LoadFixtures();
  // Without this, fixtures that yield no keys would let the loop pass with nothing checked.
  ASSERT_FALSE(keys.empty());
  for (const TRecordedKey& key : keys)
    EXPECT_EQ(Describe(DecodeWhole(key.bytes)), key.expected) << key.terminal << ": " << key.source;
}

// Terminal input arrives in arbitrary pieces: one byte at a time gives the same events, and the
// decoder holds back exactly while a sequence is unfinished.
TEST(KeyDecoder, SequencesSplitAcrossReadsDecodeTheSame) {
  for (const TRecordedKey& key : LoadFixtures()) {
    TKeyDecoder decoder;
    std::vector<TInputEvent> events;
    // The view points at the loop variable, which is gone after this step, so the decoder has to
    // keep its own copy of unfinished bytes.
    for (char byte : key.bytes) decoder.Feed(std::string_view(&byte, 1), events);
    decoder.FlushPending(events);
    EXPECT_EQ(Describe(events), key.expected) << key.terminal << ": " << key.source;
  }
}

TEST(KeyDecoder, LoneEscapeWaitsForTheCallersTimeout) {
  TKeyDecoder decoder;
  std::vector<TInputEvent> events;
  // ESC may be the Esc key or the start of a sequence, so it is only held back until more bytes or
  // a flush decide.
  decoder.Feed("\x1b", events);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(decoder.HasPending());
  decoder.Feed("[1;", events);
  EXPECT_TRUE(decoder.HasPending());
  // Completes ESC [ 1 ; 5 A, which is Up with Ctrl, and begins something new with the second ESC.
  // The finished event must come out although the last byte is still pending.
  decoder.Feed("5A\x1b", events);
  EXPECT_EQ(Describe(events), "down Up ctrl");
  EXPECT_TRUE(decoder.HasPending());
  decoder.FlushPending(events);
  EXPECT_EQ(Describe(events), "down Up ctrl, down Esc, char 27");
  EXPECT_FALSE(decoder.HasPending());
}

TEST(KeyDecoder, TimedOutPartialInput) {
  struct Case {
    const char* bytes;
    const char* expected;
  } cases[] = {
      {"\x1b[", ""},                          // ESC and '[': Alt with a key that types nothing
      {"\x1bO", "down O shift alt"},
      {"\x1b[1;5", ""},                       // a cut sequence is dropped
      {"\xc3", "char 63"},                    // half a UTF-8 character
      {"ab\x1b", "down A, char 97, down B, char 98, down Esc, char 27"},
  };
  for (const Case& c : cases) {
    TKeyDecoder decoder;
    std::vector<TInputEvent> events;
    decoder.Feed(c.bytes, events);
    decoder.FlushPending(events);
    EXPECT_EQ(Describe(events), c.expected) << c.bytes;
  }
}

// A paste comes whole whatever pieces it arrives in, markers and all; a paste whose end marker
// never comes is given as it stands once the caller's timeout passed, and keys follow again.
TEST(KeyDecoder, BracketedPasteArrivesWhole) {
  const std::string text = "/home/ana/Livros/" + std::string(80, 'x') + " ação.txt";
  const std::string pasted = "\x1b[200~" + text + "\x1b[201~";
  // Tries each split point, including an empty first piece, the whole paste at once, and cuts
  // inside the markers and inside two-byte UTF-8 characters.
  for (std::size_t cut = 0; cut <= pasted.size(); ++cut) {
    TKeyDecoder decoder;
    std::vector<TInputEvent> events;
    decoder.Feed(pasted.substr(0, cut), events);
    EXPECT_TRUE(events.empty() || cut == pasted.size()) << cut;
    // The extra "a" shows that the decoder has left paste mode and reads keys again.
    decoder.Feed(pasted.substr(cut) + "a", events);
    EXPECT_EQ(Describe(events), "paste " + text + ", down A, char 97") << cut;
    EXPECT_FALSE(decoder.HasPending());
  }

  TKeyDecoder decoder;
  std::vector<TInputEvent> events;
  // The end marker breaks off after ESC [ 2 0. On the flush these bytes count as pasted text,
  // because the marker was never completed.
  decoder.Feed("\x1b[200~abc\x1b[20", events);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(decoder.HasPending());
  decoder.FlushPending(events);
  decoder.Feed("d", events);
  EXPECT_EQ(Describe(events), "paste abc\x1b[20, down D, char 100");
}

// Terminal replies (OSC, DCS, APC, PM strings) are skipped however they are cut into reads; an
// ESC inside one ends it only before a backslash. The timeout drops one left open.
TEST(KeyDecoder, ControlStringsAreSkippedAcrossReads) {
  // In turn: an ESC that does not end the string, with BEL as the end; ESC and backslash as the
  // end; an ESC directly before that ending; and an empty string.
  const std::string strings[] = {"\x1b]0;t\x1bxtulo\a", "\x1bP1$r0m\x1b\\", "\x1b_apc\x1b\x1b\\", "\x1b^\a"};
  for (const std::string& string : strings)
    for (std::size_t piece : {1, 2, 3, 64}) {
      TKeyDecoder decoder;
      std::vector<TInputEvent> events;
      const std::string bytes = "a" + string + "b";
      // A piece of 64 is longer than any of these inputs, so it feeds the whole input at once;
      // substr cuts the last piece to what is left.
      for (std::size_t at = 0; at < bytes.size(); at += piece)
        decoder.Feed(std::string_view(bytes).substr(at, piece), events);
      // Checked without a flush: the end of the string alone must bring the decoder back to
      // reading keys.
      EXPECT_FALSE(decoder.HasPending());
      EXPECT_EQ(Describe(events), "down A, char 97, down B, char 98") << string << " in pieces of " << piece;
    }
  TKeyDecoder decoder;
  std::vector<TInputEvent> events;
  decoder.Feed("\x1b]0;" + std::string(100000, 'x'), events);
  // This ESC could be the first half of the closing ESC backslash, so the string stays open.
  decoder.Feed("\x1b", events);
  EXPECT_TRUE(decoder.HasPending());
  decoder.FlushPending(events);
  // After the flush the backslash no longer closes anything and is an ordinary character.
  decoder.Feed("\\a", events);
  EXPECT_EQ(Describe(events), "char 92, down A, char 97");
}

TEST(KeyDecoder, GarbageDoesNotSwallowFollowingKeys) {
  // An overlong sequence must be given up and its digits read as keys. Only the first six
  // characters are compared, so the length at which this happens is left open.
  std::string endless = "\x1b[" + std::string(100, '1') + "x";
  EXPECT_EQ(Describe(DecodeWhole(endless)).substr(0, 6), "down 1");
  // The literal is split because "\x01a" would be read as the single byte 0x1A. The control byte
  // breaks off the sequence and still counts as Ctrl+A.
  EXPECT_EQ(Describe(DecodeWhole("\x1b[1\x01" "a")), "down A ctrl, char 1 ctrl, down A, char 97");
  // 0xC3 needs a continuation byte. "a" is none, so the broken character becomes '?' (63) and "a"
  // is decoded on its own.
  EXPECT_EQ(Describe(DecodeWhole("\xc3" "a")), "char 63, down A, char 97");
}

}  // namespace
