// Six-key Braille entry: chord state, the chord table, the sign rules of mode 2 and the tones
// of mode changes.
#include "console/braille_keyboard.h"

#include "console/message_pump.h"
#include "platform/strings.h"

namespace console {

namespace {

int g_braille_mode = 0;
bool g_chord_entry_available = false;
// Gathers every chord key pressed since the last completed chord. g_held has just the keys still
// down, so the chord can end when g_held falls to 0 while g_chord still knows all its dots.
unsigned char g_chord = 0;
unsigned char g_held = 0;
bool g_capital_next = false;
bool g_capitals_lock = false;
bool g_number_mode = false;

std::function<void(int)> g_start_tone_function;
std::function<void()> g_stop_tone_function;
std::function<void(int)> g_braille_mode_observer;

constexpr unsigned char kSpaceBit = 0x40;
constexpr int kToneMs = 200;

// Six-key chord characters (Windows-1252), index = dot bits (bit 0 dot 1 .. bit 5 dot 6).
constexpr unsigned char kChordTable[64] = {
    ' ',  'a',  ',',  'b',  '\'', 'k',  ';',  'l',   // no dot among 4-6
    '^',  'c',  'i',  'f',  0xED, 'm',  's',  'p',   // 4
    '~',  'e',  ':',  'h',  '*',  'o',  '!',  'r',   // 5
    0xAC, 'd',  'j',  'g',  0xE3, 'n',  't',  'q',   // 4 5
    0xFD, 0xE2, '?',  0xEA, '-',  'u',  '"',  'v',   // 6
    '{',  0xEE, 0xF5, 0xE0, 0xF3, 'x',  0xE8, 0xE7,  // 4 6
    '$',  0xFB, 0xFF, 0xFC, '}',  'z',  '=',  0xE1,  // 5 6
    '_',  0xF4, 'w',  0xEF, '#',  'y',  0xFA, 0xE9,  // 4 5 6
};

// The chord bit of F D S J K L and the space bar; 0 for other keys.
unsigned char ChordBit(int virtual_key) {
  switch (virtual_key) {
    case 'F': return 0x01;
    case 'D': return 0x02;
    case 'S': return 0x04;
    case 'J': return 0x08;
    case 'K': return 0x10;
    case 'L': return 0x20;
    case vk::Space: return kSpaceBit;
    default: return 0;
  }
}

void ClearSignFlags() {
  g_capital_next = false;
  g_capitals_lock = false;
  g_number_mode = false;
}

void SoundTone(int frequency) {
  StartTone(frequency);
  Pause(kToneMs);
  StopTone();
}

// The capital and number signs of mode 2; returns false when the chord produces no character.
bool ApplySignRules(unsigned char& character) {
  // Mode 2 gives dot 3 as a full stop, and the chord of 0xFB as '@'.
  if (character == '\'') character = '.';
  else if (character == 0xFB) character = '@';
  if (g_number_mode) {
    // The letters a to i stand for 1 to 9 and j for 0: 'c' gives '1' + 2 = '3'. The '~' chord ends
    // number mode and is itself still produced.
    if (character >= 'a' && character <= 'i') character = static_cast<unsigned char>('1' + (character - 'a'));
    else if (character == 'j') character = '0';
    else if (character == '~') g_number_mode = false;
  }
  if (g_capital_next || g_capitals_lock)
    character = static_cast<unsigned char>(platform::AsciiUpper(static_cast<char>(character)));
  if (character == '#') {
    g_number_mode = true;
    return false;
  }
  if (character == '{') {
    // One '{' capitalises the next character. A second one directly after it finds g_capital_next
    // still set and turns the lock on, which then lasts until ClearSignFlags.
    if (g_capital_next) g_capitals_lock = true;
    g_capital_next = true;
    return false;
  }
  g_capital_next = false;
  return true;
}

std::optional<unsigned char> CompleteChord() {
  unsigned char character;
  bool produce = true;
  if (g_chord & kSpaceBit) {
    ClearSignFlags();
    // The space bar alone gives a blank. With dots it gives a control character, the low five bits
    // of the table's entry: space and F make 0x41, whose entry 'a' (0x61) becomes 1, Ctrl+A.
    character = g_chord == kSpaceBit ? ' ' : static_cast<unsigned char>(kChordTable[g_chord & 0x3F] & 0x1F);
  } else {
    character = kChordTable[g_chord];
    if (g_braille_mode == 2) produce = ApplySignRules(character);
  }
  // Cleared even when a sign gave no character, so that its dots don't run into the next chord.
  g_chord = 0;
  if (!produce) return std::nullopt;
  return character;
}

}  // namespace

// A negative mode counts as 1 too. Mode 1 sounds a rising pair of tones, mode 2 a falling pair,
// and off one low tone, but only if entry was on. The new mode is stored and the observer told
// after the tones, so their pauses delay the change.
void SetBrailleKeyboardMode(int mode) {
  if (mode > 2 || mode < 0) mode = 1;
  if (mode == 0) {
    g_chord = 0;
    g_held = 0;
    ClearSignFlags();
    if (g_braille_mode != 0) SoundTone(100);
  } else if (mode == 1) {
    SoundTone(800);
    SoundTone(1600);
  } else {
    SoundTone(800);
    SoundTone(400);
  }
  g_braille_mode = mode;
  if (g_braille_mode_observer) g_braille_mode_observer(mode);
}

int BrailleKeyboardMode() { return g_braille_mode; }
bool ChordEntryAvailable() { return g_chord_entry_available; }
void SetChordEntryAvailable(bool available) { g_chord_entry_available = available; }
void SetBrailleModeObserver(std::function<void(int)> observer) { g_braille_mode_observer = std::move(observer); }

void SetToneFunctions(std::function<void(int)> start_tone, std::function<void()> stop_tone) {
  g_start_tone_function = std::move(start_tone);
  g_stop_tone_function = std::move(stop_tone);
}

void StartTone(int frequency) {
  if (g_start_tone_function) g_start_tone_function(frequency);
}

void StopTone() {
  if (g_stop_tone_function) g_stop_tone_function();
}

bool BrailleEntryActive() { return g_braille_mode != 0 && g_chord_entry_available; }

bool PressChordKey(int virtual_key) {
  if (!BrailleEntryActive()) return false;
  unsigned char bit = ChordBit(virtual_key);
  // Key repeat does no harm, since setting a bit twice changes nothing. A key that is not a chord
  // key has bit 0 and leaves both masks as they were.
  g_chord |= bit;
  g_held |= bit;
  return bit != 0;
}

std::optional<unsigned char> ReleaseChordKey(int virtual_key, TKeyModifiers modifiers) {
  if (!BrailleEntryActive()) return std::nullopt;
  if (modifiers.Ctrl || (virtual_key != vk::Space && !vk::IsLetter(virtual_key))) {
    ClearSignFlags();
    return std::nullopt;
  }
  // With F and D down g_held is 3; releasing F leaves 2 and gives nothing, releasing D leaves 0
  // and completes chord 3, 'b'.
  g_held &= static_cast<unsigned char>(~ChordBit(virtual_key));
  if (g_held != 0) return std::nullopt;
  return CompleteChord();
}

// Unlike SetBrailleKeyboardMode(0), this sounds no tone and does not tell the observer.
void ResetBrailleEntry() {
  g_braille_mode = 0;
  g_chord_entry_available = false;
  g_chord = 0;
  g_held = 0;
  ClearSignFlags();
}

}  // namespace console
