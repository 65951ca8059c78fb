/*
 * Injects raw terminal bytes and checks the codes that GetKey then returns, for plain keys, mouse
 * reports, pastes and six-key Braille chords. The table tests run each row through CodesOf, which
 * empties the queue, so codes do not leak into the next row. The console itself is made once per
 * test, so a Braille mode, lock or sign set by one row is still in force for the next, and the
 * order of rows can matter.
 */
#include <string>
#include <vector>

#include "console/back_end.h"
#include "console/braille_keyboard.h"
#include "console/console.h"
#include "console/console_input.h"
#include "console/keyboard.h"
#include "console_support.h"

using namespace console;

namespace {

using Codes = std::vector<int>;

// The codes are listed one per GetKey call, so a special key takes two entries: Down is 0, then
// 80. The terminal and name only label a failure.
struct KeyCase {
  const char* terminal;
  const char* name;
  std::string bytes;
  Codes codes;
};

class Keyboard : public HeadlessConsole {
 protected:
  Codes CodesOf(const std::string& bytes) {
    InjectKeyBytes(bytes);
    return TakeCodes();
  }
};

// In these sequences the modifier number is 1 plus Shift 1, Alt 2 and Ctrl 4, so "1;5B" is
// Ctrl+Down and "2;2~" is Shift+Insert. Byte 7F gives 8 and byte 08 gives 127, which keeps
// Backspace and Ctrl+Backspace apart. In the UTF-8 row, C3 A9 becomes E9 and E2 82 AC becomes 80,
// while C5 82 has no Windows-1252 character and becomes '?'.
TEST_F(Keyboard, TerminalKeysGiveTheirCodes) {
  const KeyCase cases[] = {
      {"xterm", "Down", "\x1b[B", {0, 80}},
      {"xterm", "Ctrl+Down", "\x1b[1;5B", {0, 114}},
      {"xterm", "Up Left Right", "\x1b[A\x1b[D\x1b[C", {0, 72, 0, 75, 0, 77}},
      {"xterm", "Ctrl+Left Ctrl+Right Ctrl+Up", "\x1b[1;5D\x1b[1;5C\x1b[1;5A", {0, 115, 0, 116, 0, 113}},
      {"xterm", "Insert", "\x1b[2~", {0, 82}},
      {"xterm", "Ctrl+Insert", "\x1b[2;5~", {0, 255}},
      {"xterm", "Shift+Insert", "\x1b[2;2~", {0, 254}},
      {"xterm", "Delete and Ctrl+Delete", "\x1b[3~\x1b[3;5~", {0, 83, 0, 83}},
      {"xterm", "Shift+Delete is plain Delete", "\x1b[3;2~", {0, 83}},
      {"xterm", "Home End", "\x1b[H\x1b[F", {0, 71, 0, 79}},
      {"xterm", "Ctrl+Home Ctrl+End", "\x1b[1;5H\x1b[1;5F", {0, 119, 0, 117}},
      {"xterm", "Page Up/Down", "\x1b[5~\x1b[6~", {0, 73, 0, 81}},
      {"xterm", "Ctrl+Page Up/Down", "\x1b[5;5~\x1b[6;5~", {0, 132, 0, 118}},
      {"xterm", "F1 F4", "\x1bOP\x1bOS", {0, 59, 0, 62}},
      {"xterm", "F5 F10 F12", "\x1b[15~\x1b[21~\x1b[24~", {0, 63, 0, 68, 0, 70}},
      {"xterm", "Ctrl+F1 Ctrl+F12", "\x1b[1;5P\x1b[24;5~", {0, 94, 0, 105}},
      {"xterm", "Shift+F5 is plain F5", "\x1b[15;2~", {0, 63}},
      {"xterm", "Alt+A Alt+Z Alt+M", "\x1b" "a\x1bz\x1bm", {0, 30, 0, 44, 0, 50}},
      {"xterm", "Alt+1 Alt+9 Alt+0", "\x1b" "1\x1b" "9\x1b" "0", {0, 120, 0, 128, 0, 129}},
      {"xterm", "Ctrl+Enter", "\x1b[27;5;13~", {10}},
      {"xterm", "Enter Tab Backspace", "\r\t\x7f", {13, 9, 8}},
      {"xterm", "Ctrl+Backspace", "\x08", {127}},
      {"xterm", "Ctrl+A and Ctrl+Z", "\x01\x1a", {1, 26}},
      {"xterm", "UTF-8 to Windows-1252", "\xc3\xa9\xe2\x82\xac\xc5\x82", {0xE9, 0x80, '?'}},
      {"Linux console", "F1 F5", "\x1b[[A\x1b[[E", {0, 59, 0, 63}},
      {"Linux console", "Home End", "\x1b[1~\x1b[4~", {0, 71, 0, 79}},
      {"kitty", "Ctrl+Enter", "\x1b[13;5u", {10}},
      {"kitty", "Ctrl+Backspace", "\x1b[127;5u", {127}},
      {"kitty", "Esc", "\x1b[27u", {27}},
      {"kitty", "Alt+B", "\x1b[98;3u", {0, 48}},
      {"kitty", "Shift+Insert", "\x1b[2;2~", {0, 254}},
      {"mouse", "left right middle", "\x1b[<0;10;5M\x1b[<0;10;5m\x1b[<2;1;1M\x1b[<1;1;1M", {13, 27, 0, 67}},
      {"mouse", "wheel away and towards", "\x1b[<64;3;3M\x1b[<65;3;3M", {0, 72, 0, 80}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(std::string(c.terminal) + ": " + c.name);
    EXPECT_EQ(CodesOf(c.bytes), c.codes);
  }
}

// An escape byte may also begin a longer sequence, so it counts as the key itself only when
// nothing follows it.
TEST_F(Keyboard, LoneEscapeIsTheEscKeyAfterItsTimeout) {
  InjectKeyBytes("\x1b");
  EXPECT_EQ(GetKey(), 27);
  EXPECT_FALSE(KeyWaiting());
}

// Both keys are injected before either is read, so the modifiers must belong to the key last taken
// by GetKey, not to the last one to arrive.
TEST_F(Keyboard, ModifiersOfTheLastKeyAreKept) {
  InjectKeyBytes("\x1b[1;2C\x1b[1;3C");
  EXPECT_EQ(GetKey(), 0);
  EXPECT_EQ(GetKey(), 77);
  EXPECT_TRUE(ShiftDown());
  EXPECT_FALSE(AltDown());
  // Skips the leading 0 of the second key.
  GetKey();
  EXPECT_EQ(GetKey(), 77);
  EXPECT_TRUE(AltDown());
  EXPECT_FALSE(ShiftDown());
}

TEST_F(Keyboard, QueueDropsWhatDoesNotFit) {
  InjectKeyBytes(std::string(65, 'x'));
  EXPECT_EQ(QueuedKeyCount(), 64);
  TakeCodes();

  // A two-code key needs both places.
  InjectKeyBytes(std::string(63, 'x') + "\x1b[B");
  // With 63 places taken, only one is left, so Down is dropped whole; a lone 0 would make the
  // reader take the next key as its second half.
  EXPECT_EQ(QueuedKeyCount(), 63);
  TakeCodes();
  InjectKeyBytes(std::string(62, 'x') + "\x1b[B");
  Codes codes = TakeCodes();
  ASSERT_EQ(codes.size(), 64u);
  EXPECT_EQ(codes[62], 0);
  EXPECT_EQ(codes[63], 80);

  // The mouse pushes its codes one by one.
  InjectKeyBytes(std::string(63, 'x') + "\x1b[<1;1;1M");
  codes = TakeCodes();
  ASSERT_EQ(codes.size(), 64u);
  // The middle button gives 0 and 67: the 0 takes the last place and the 67 is lost.
  EXPECT_EQ(codes[63], 0);
}

// A paste is one act of the user: all of it is queued, up to its first line end, while keys
// typed around it keep their 64 places.
TEST_F(Keyboard, PasteIsQueuedWholeBeyondTheRoomForKeys) {
  const std::string path = "/home/ana/" + std::string(90, 'p') + ".txt";
  ASSERT_EQ(path.size(), 104u);
  // The paste ends at its CR LF, so "rm x" after it must never reach the queue.
  InjectKeyBytes(std::string(10, 'k') + "\x1b[200~" + path + "\r\nrm x\r\x1b[201~" + std::string(64, 'k'));
  Codes expected(10, 'k');
  expected.insert(expected.end(), path.begin(), path.end());
  // The 10 keys typed before the paste leave 54 of the 64 places, so 10 of the last 64 are
  // dropped; the 104 pasted characters use none of these places.
  expected.insert(expected.end(), 54, 'k');
  EXPECT_EQ(TakeCodes(), expected);
}

// The focus report makes the next press an activating one, which is swallowed along with its
// release; the press after that gives 13 as usual.
TEST_F(Keyboard, ClickThatActivatesTheWindowGivesNoKey) {
  EXPECT_EQ(CodesOf("\x1b[I\x1b[<0;4;4M\x1b[<0;4;4m"), Codes{});
  EXPECT_EQ(CodesOf("\x1b[<0;4;4M"), Codes{13});
  // A button held while the focus comes back makes the next click an activating one too.
  HandleFocus(true, true);
  EXPECT_EQ(CodesOf("\x1b[<2;4;4M"), Codes{});
  EXPECT_EQ(CodesOf("\x1b[<2;4;4M"), Codes{27});
}

// Six-key entry over the kitty keyboard protocol: press "CSI code u", release "CSI code;1:3u".
std::string Press(char key) { return "\x1b[" + std::to_string(int(key)) + "u"; }
std::string Release(char key) { return "\x1b[" + std::to_string(int(key)) + ";1:3u"; }
// All keys go down before the first comes up, so they overlap as one chord: "fd" sends press f,
// press d, release f, release d.
std::string Chord(const std::string& keys) {
  std::string bytes;
  for (char k : keys) bytes += Press(k);
  for (char k : keys) bytes += Release(k);
  return bytes;
}

class BrailleEntry : public Keyboard {
 protected:
  void SetUp() override {
    Keyboard::SetUp();
    SetToneFunctions([this](int frequency) { tones_.push_back(frequency); }, [] {});
    // Without this answer chord entry is unavailable and letters type as themselves, as the last
    // test checks.
    InjectKeyBytes("\x1b[?0u");  // the terminal answers the keyboard protocol query
  }
  std::vector<int> tones_;
};

// The keys f, d, s, j, k, l are dots 1 to 6. Dots gather until the last key is up: in the
// one-by-one row f is released before d is pressed, yet dots 1, 3 and 2 still join into l.
TEST_F(BrailleEntry, ModeOneChords) {
  SetBrailleKeyboardMode(1);
  const KeyCase cases[] = {
      {"mode 1", "F and D give b", Chord("fd"), {'b'}},
      {"mode 1", "space alone gives a space", Chord(" "), {' '}},
      {"mode 1", "space with F gives Ctrl+A", Chord(" f"), {1}},
      {"mode 1", "all six dots give \xe9", Chord("fdsjkl"), {0xE9}},
      {"mode 1", "dots 1 2 4 5 give g", Chord("fdjk"), {'g'}},
      {"mode 1", "letter g typed gives a space on release", Press('g') + Release('g'), {' '}},
      {"mode 1", "keys released one by one finish one chord", Press('f') + Press('s') + Release('f') + Press('d') + Release('s') + Release('d'), {'l'}},
      {"mode 1", "other keys still work", "\x1b[B\x1b[49u", {0, 80, '1'}},
      {"mode 1", "a paste types its letters, without control characters",
       "\x1b[200~f\xc3\xa9 d\tx\x1b[201~", {'f', 0xE9, ' ', 'd', 'x'}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CodesOf(c.bytes), c.codes);
  }
}

// These rows depend on each other: the capitals lock and number mode set in one row are ended by
// the space chord of the next. After the number sign (dots 3 4 5 6), a, b and j read as 1, 2 and
// 0. One capital sign covers one letter; two in a row lock.
TEST_F(BrailleEntry, ModeTwoSigns) {
  SetBrailleKeyboardMode(2);
  const KeyCase cases[] = {
      {"mode 2", "capital sign then a", Chord("jl") + Chord("f"), {'A'}},
      {"mode 2", "capitals lock", Chord("jl") + Chord("jl") + Chord("f") + Chord("fd"), {'A', 'B'}},
      {"mode 2", "lock ends with a space chord", Chord(" ") + Chord("f"), {' ', 'a'}},
      {"mode 2", "number sign", Chord("sjkl") + Chord("f") + Chord("fd") + Chord("djk"), {'1', '2', '0'}},
      {"mode 2", "space ends number mode", Chord(" ") + Chord("f"), {' ', 'a'}},
      {"mode 2", "dot 5 ends number mode and stays", Chord("sjkl") + Chord("k") + Chord("f"), {'~', 'a'}},
      {"mode 2", "dot 3 is a full stop, dots 1 5 6 an at sign", Chord("s") + Chord("fkl"), {'.', '@'}},
      {"mode 2", "capital sign does not touch accented letters", Chord("jl") + Chord("fdsjkl"), {0xE9}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CodesOf(c.bytes), c.codes);
  }
}

// Modifier 7 is 1 plus Alt 2 and Ctrl 4. The third press goes from mode 2 back to 1, not to 0;
// turning the mode off takes F12, sent as "24;7~".
TEST_F(BrailleEntry, CtrlAltF11CyclesModesWithTones) {
  const std::string ctrl_alt_f11 = "\x1b[23;7~";
  InjectKeyBytes(ctrl_alt_f11);
  EXPECT_EQ(BrailleKeyboardMode(), 1);
  InjectKeyBytes(ctrl_alt_f11);
  EXPECT_EQ(BrailleKeyboardMode(), 2);
  InjectKeyBytes(ctrl_alt_f11);
  EXPECT_EQ(BrailleKeyboardMode(), 1);
  InjectKeyBytes("\x1b[24;7~");
  EXPECT_EQ(BrailleKeyboardMode(), 0);
  EXPECT_EQ(tones_, (std::vector<int>{800, 1600, 800, 400, 800, 1600, 100}));
  // The mode keys are used up by the console and leave no code for the program.
  EXPECT_FALSE(KeyWaiting());
  // Letters type again once the mode is off.
  EXPECT_EQ(CodesOf(Press('f')), Codes{'f'});
}

// Built without the fixture, so no protocol answer is injected: the mode can still be set to 1,
// but the letters arrive unchanged.
TEST(BrailleWithoutReleases, ChordEntryStaysOff) {
  SelectConsoleBackEnd(TConsoleBackEnd::kHeadless);
  OverrideDisplaySettings(TDisplaySettings{});
  InitConsole();
  SetBrailleKeyboardMode(1);
  ASSERT_EQ(BrailleKeyboardMode(), 1);
  EXPECT_FALSE(ChordEntryAvailable());
  InjectKeyBytes("fd ");
  std::vector<int> codes;
  while (KeyWaiting()) codes.push_back(GetKey());
  EXPECT_EQ(codes, (std::vector<int>{'f', 'd', ' '}));
  SelectConsoleBackEnd(TConsoleBackEnd::kHeadless);
}

}  // namespace
