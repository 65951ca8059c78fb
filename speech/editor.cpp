/*
 * Runs a spoken one-line text field as a loop around a single TField. EditField pads the text to
 * its full length, then repeats: scroll, draw, read a key, update the selection, and pass the key
 * to HandleOrdinaryKey or HandleExtendedKey. These change the TField, speak or play what happened,
 * and answer whether editing goes on. The selection's fixed end is set before a shifted key is
 * handled and its moving end after it, so that order matters. EditLine and ReadLineSpoken only
 * work out the position, width and clean-up around EditField.
 */
#include "speech/editor.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "console/clipboard.h"
#include "console/console.h"
#include "console/keyboard.h"
#include "console/magnifier.h"
#include "platform/strings.h"
#include "speech/battery.h"
#include "speech/dial_tones.h"
#include "speech/links.h"
#include "speech/recorded_numbers.h"
#include "speech/screen_review.h"
#include "speech/speak.h"
#include "speech/speak_control.h"
#include "speech/speak_sounds.h"
#include "speech/startup.h"
#include "speech/state.h"
#include "sound/wave.h"

namespace speech {

namespace {

namespace ext = console::ext;
namespace keys = console::keys;

constexpr int kLongestField = 2048;
constexpr unsigned char kSelectionBackground = 8;

// One editing call: the field is kept at exactly max_length characters, indices are 1-based and
// the cursor runs from 1 to max_length + 1.
struct TField {
  std::string Text;
  std::string Initial;
  int Column = 1, Row = 1, MaxLength = 0, Width = 0;
  // FirstVisible is the index of the leftmost character shown; EditField adjusts it before each
  // drawing so that the cursor stays in view.
  int Cursor = 1, FirstVisible = 1;
  // SelectionStart is where the selection began and SelectionEnd follows the cursor, so they may
  // stand in either order; the larger one is exclusive. Code that needs them ordered calls
  // OrderSelection or takes the minimum and maximum.
  int SelectionStart = 0, SelectionEnd = 0;  // 0 = not set
  // Stays true until the first key has been handled; Paste and ApplyFirstKeyRule use it to replace
  // the text the field was opened with.
  bool FirstKey = true;
  bool Shift = false, Alt = false;

  // Index MaxLength + 1, a cursor past the end, reads the string's terminating zero rather than a
  // character of the field.
  unsigned char At(int index) const { return static_cast<unsigned char>(Text[index - 1]); }

  // Index just after the last non-blank character (1 for a blank field).
  int AfterLastNonBlank() const {
    // For "ab  " the last non-blank has offset 1, which gives 3, the 1-based place after the 'b'.
    const auto last = Text.find_last_not_of(' ');
    return last == std::string::npos ? 1 : int(last) + 2;
  }

  bool HasSelection() const { return SelectionStart != 0 && SelectionEnd != 0; }
  void ClearSelection() { SelectionStart = SelectionEnd = 0; }
  void OrderSelection() {
    if (SelectionStart > SelectionEnd) std::swap(SelectionStart, SelectionEnd);
  }

  void Draw() const {
    console::MoveCursor(Column, Row);
    const std::string visible = Text.substr(FirstVisible - 1, Width);
    const int lo = std::min(SelectionStart, SelectionEnd);
    const int hi = std::max(SelectionStart, SelectionEnd);  // selected: lo .. hi - 1
    // The selection is clipped to the visible part and turned into offsets in it: with
    // FirstVisible 5 and a selection from 3 to 8, shown_lo is 0 and shown_hi is 3, so the first
    // three visible characters are highlighted.
    const int shown_lo = std::max(lo, FirstVisible) - FirstVisible;
    const int shown_hi = std::min(hi, FirstVisible + int(visible.size())) - FirstVisible;
    // A selection with only one end set has lo equal to 0 and is drawn as plain text.
    if (SelectionEnd != 0 && lo != 0 && shown_lo < shown_hi) {
      const std::uint8_t attribute = console::TextAttribute();
      console::ConsoleWrite(std::string_view(visible).substr(0, shown_lo));
      console::SetBackground(kSelectionBackground);
      console::ConsoleWrite(std::string_view(visible).substr(shown_lo, shown_hi - shown_lo));
      console::SetTextAttribute(attribute);
      console::ConsoleWrite(std::string_view(visible).substr(shown_hi));
    } else {
      console::ConsoleWrite(visible);
    }
    if (int(visible.size()) < console::ScreenColumns) console::ClearToLineEnd();
  }

  void Insert(unsigned char c) {
    if (Cursor > MaxLength) {
      PlayWarningTone();
      return;
    }
    // Dropping the last character after the insertion keeps the length constant. In a field of 5,
    // putting 'x' at 2 in "abcd " gives "axbcd"; in a full field the last character is lost.
    Text.insert(Text.begin() + (Cursor - 1), char(c));
    Text.pop_back();
    if (EchoTyping) SpeakChar(c);
    ++Cursor;
  }

  // Removes the character under the cursor; the field keeps its length.
  void DeleteAtCursor(bool announce_deletion, bool speak_character) {
    const unsigned char removed = At(Cursor);
    Text.erase(Text.begin() + (Cursor - 1));
    Text.push_back(' ');
    Draw();
    if (announce_deletion && SpeakEverything) PlayPrompt("_DEL");
    if (speak_character) SpeakChar(removed);
  }

  void NextWord() {
    // The added blank ends a word that reaches the end of the field, and the '@' stops the
    // skipping of blanks, so neither loop can run off the string.
    const std::string scan = Text + " @";
    auto at = [&](int i) { return static_cast<unsigned char>(scan[i - 1]); };
    int i = Cursor;
    if (platform::IsAsciiDigit(at(i))) {
      while (platform::IsAsciiDigit(at(i))) ++i;
    } else if (at(i) != ' ') {
      // One character is passed whatever it is, then the letters after it, so a mark and the word
      // behind it count as one step: from the '(' of "(ab cd" the cursor goes to the 'c'.
      ++i;
      while (platform::IsLetterOrHighByte(at(i))) ++i;
    }
    while (at(i) == ' ') ++i;
    // Only reaching the '@' gives an index this high, meaning that no further word exists; the
    // cursor then goes just after the text.
    if (i > MaxLength + 1) {
      Cursor = AfterLastNonBlank();
      PlayWarningTone();
    } else {
      Cursor = i;
      PlayClick();
    }
  }

  void PreviousWord() {
    // The '@' ends a word that begins at the field's first character, and the blank before it
    // stops the scan when nothing but blanks precede the cursor.
    const std::string scan = " @" + Text;  // scan index = field index + 2
    auto at = [&](int i) { return static_cast<unsigned char>(scan[i - 1]); };
    int i = Cursor + 1;  // the character before the cursor
    while (i > 1 && at(i) == ' ') --i;
    if (platform::IsAsciiDigit(at(i))) {
      while (platform::IsAsciiDigit(at(i))) --i;
    } else {
      --i;
      while (i >= 1 && platform::IsLetterOrHighByte(at(i))) --i;
    }
    // The scan stops one place before the word, hence + 1, and - 2 takes off the prefix. In "ab
    // cd" with the cursor on 'c' it stops at scan index 2, which gives field index 1.
    const int index = i + 1 - 2;
    if (index < 1) {
      Cursor = 1;
      PlayWarningTone();
    } else {
      Cursor = index;
      PlayClick();
    }
  }

  // Finds the word's bounds by moving the cursor: back to its start, on to the next word, and back
  // again. In "ab cd" with the cursor on 'b', start is 1 and end is 4, so three characters go, the
  // blank included, and "cd" remains. When the cursor stands among blanks after the text, end is
  // below start and nothing is deleted.
  void DeleteWord() {
    if (Cursor > 1 && At(Cursor - 1) != ' ') PreviousWord();
    const int start = Cursor;
    NextWord();
    const int end = Cursor;
    PreviousWord();
    for (int n = 0; n < end - start; ++n) DeleteAtCursor(n == 0, true);
  }

  // F1: speaks the next item from the cursor and leaves the cursor after it.
  void ReadNextItem() {
    const std::string scan = Text + " ";
    auto at = [&](int i) { return static_cast<unsigned char>(scan[i - 1]); };
    const int length = int(scan.size());
    int i = Cursor;
    while (i <= length && at(i) == ' ') ++i;
    if (i > length) {
      PlayWarningTone();
      return;
    }
    const unsigned char c = platform::AsciiUpper(static_cast<char>(at(i)));
    int end = i + 1;
    // A '-' is taken together with the digits after it, so "-12" is spoken as one number; a '-'
    // without digits is spoken alone.
    if (platform::IsAsciiDigit(c) || c == '-') {
      while (end <= length && platform::IsAsciiDigit(at(end))) ++end;
      SpeakText(scan.substr(i - 1, end - i));
    } else if (platform::IsLetterOrHighByte(c)) {
      while (end <= length && platform::IsLetterOrHighByte(at(end))) ++end;
      const std::string word = scan.substr(i - 1, end - i);
      // Words made only of the listed consonants are spelled, such as "PDF"; one vowel, accented
      // letter, W or Y is enough to have the word spoken whole. The test for zero is needed
      // because strchr also finds the terminating zero.
      const bool consonants_only = std::all_of(word.begin(), word.end(), [](char ch) {
        return std::strchr("BCDFGHJKLMNPQRSTVXZ", platform::AsciiUpper(ch)) &&
               ch != 0;
      });
      if (consonants_only)
        SpellText(word);
      else
        SpeakText(word);
    } else {
      SpellText(scan.substr(i - 1, 1));
    }
    Cursor = end;
  }

  // F12: the word under the cursor without the marks that often surround an address.
  std::string WordAtCursor() const {
    // A cursor past the end counts as standing on the last character. On the blank right after a
    // word, the step back still finds that word; on a blank that follows another blank, the result
    // is empty.
    int start = std::min(Cursor, MaxLength);
    while (start > 1 && At(start - 1) != ' ') --start;
    int end = start;
    while (end <= MaxLength && At(end) != ' ') ++end;
    std::string word = Text.substr(start - 1, end - start);
    constexpr std::string_view kMarks = "\"(*-.<=>[_{";
    return std::string(platform::Trim(word, kMarks));
  }

  void Copy() const {
    if (HasSelection()) {
      const int lo = std::min(SelectionStart, SelectionEnd);
      const int hi = std::max(SelectionStart, SelectionEnd);
      console::CopyToClipboard(Text.substr(lo - 1, hi - lo));
    } else {
      // Without a selection the whole text is copied without its trailing blanks and with a line
      // break; a blank field gives the line break alone.
      console::CopyToClipboard(Text.substr(0, AfterLastNonBlank() - 1) + "\r\n");
    }
  }

  void Paste() {
    // The buffer starts as zeros with one place more than the field holds; the text ends at the
    // first zero, and only its first line is used.
    std::vector<char> buffer(MaxLength + 1, '\0');
    console::PasteFromClipboard(buffer.data(), int(buffer.size()));
    std::string clip(buffer.data());
    clip = clip.substr(0, clip.find_first_of("\r\n"));
    if (FirstKey) {
      PlayClick();
      PlayClick();
      std::fill(Text.begin(), Text.end(), ' ');
    }
    int start = Cursor, end = Cursor;
    if (HasSelection()) {
      OrderSelection();
      start = SelectionStart;
      end = SelectionEnd;
      Cursor = start;
    }
    // Replaces start .. end - 1, or inserts when both are the cursor. In a field of 6 holding
    // "abcdef", pasting "XY" over the selection 2 to 4 gives "aXYdef". The resize restores the
    // fixed length, cutting whatever no longer fits.
    std::string joined = Text.substr(0, start - 1) + clip + Text.substr(end - 1);
    joined.resize(MaxLength, ' ');
    Text = joined;
    // The pasted text becomes the selection while the cursor stays at its start; with Shift down
    // the end is the cursor instead.
    SelectionStart = start;
    SelectionEnd = start + int(clip.size());
    if (Shift) SelectionEnd = Cursor;
  }

  void DeleteSelectionOrCharacter() {
    const bool legacy = console::DisplaySettings().LegacyCursor;
    if (HasSelection()) {
      OrderSelection();
      Cursor = SelectionStart;
      if (SpeakEverything) PlayPrompt("_DEL");
      // The cursor does not move: each deletion brings the next selected character under it.
      for (int n = SelectionStart; n < SelectionEnd; ++n) DeleteAtCursor(false, true);
      SelectionEnd = SelectionStart;
    } else if (Cursor <= MaxLength) {
      // With LegacyCursor the removed character is spoken, otherwise the one that has moved into
      // its place: deleting 'a' from "abc" says 'a' or 'b'.
      if (legacy) {
        DeleteAtCursor(true, true);
      } else {
        DeleteAtCursor(false, false);
        SpeakChar(At(Cursor));
      }
    }
  }

  void MoveRight() {
    const bool legacy = console::DisplaySettings().LegacyCursor;
    if (Cursor > MaxLength) {
      PlayWarningTone();
      return;
    }
    // Without LegacyCursor the cursor moves first and the character it lands on is spoken, and it
    // does not go beyond MaxLength. With it, the character being passed is spoken and the cursor
    // moves afterwards, up to MaxLength + 1.
    if (!legacy && Cursor < MaxLength) ++Cursor;
    const unsigned char c = At(Cursor);
    if (Alt && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
      PlayPrompt("_FON" + std::to_string(int(c)));
    else
      SpeakChar(c);
    if (legacy) ++Cursor;
  }

  void MoveLeft() {
    if (Cursor == 1) {
      if (console::DisplaySettings().LegacyCursor)
        PlayWarningTone();
      else
        SpeakChar(At(1));
      return;
    }
    --Cursor;
    SpeakChar(At(Cursor));
  }

  void MoveEnd() {
    Cursor = AfterLastNonBlank();
    if (console::DisplaySettings().LegacyCursor) return;
    // A full field leaves the cursor past its end: the last character is heard then.
    SpeakChar(At(std::min(Cursor, MaxLength)));
  }

  // Ctrl+F4: the next key (its digit) becomes the speech rate and speech starts again.
  void ChangeSpeechRate() {
    PlayPrompt("_VELOC");
    unsigned char key = ReadKeySpoken();
    while (console::KeyWaiting()) key = ReadKeySpoken();
    if (key == keys::Esc || key == keys::Enter) return;
    const std::string folder = PromptFolder;
    SpeechStop();
    // The digit's character code becomes its value: '5' is 53, which gives 5.
    SpeechStart(int(key) - 48, folder);
  }
};

enum class TOutcome { kGoOn, kEnd };

// Typing replaces a text offered in the field; moving first keeps it.
void ApplyFirstKeyRule(TField& field, unsigned char key) {
  if (!field.FirstKey) return;
  // Nothing is offered when only blanks follow the cursor, so neither clicks nor clearing are
  // needed.
  if (field.Text.find_first_not_of(' ', field.Cursor - 1) == std::string::npos) return;
  PlayClick();
  PlayClick();
  if (key >= 32) std::fill(field.Text.begin(), field.Text.end(), ' ');
}

TOutcome HandleOrdinaryKey(TField& field, unsigned char key) {
  switch (key) {
    case keys::CtrlB: case keys::Tab: case keys::CtrlEnter: case keys::Enter: case keys::Esc:
      return TOutcome::kEnd;
    case keys::CtrlC:
      field.Copy();
      break;
    case keys::CtrlD:
      std::fill(field.Text.begin() + (field.Cursor - 1), field.Text.end(), ' ');
      PlayPrompt("_APFCPO");
      break;
    case keys::Backspace:
      if (field.Cursor == 1) {
        PlayWarningTone();
      } else {
        // Stepping back first puts the cursor on an existing character even when it stood at
        // MaxLength + 1.
        --field.Cursor;
        field.DeleteAtCursor(true, true);
      }
      break;
    case keys::CtrlK:
      SpeakText(std::to_string(field.Cursor));
      break;
    case keys::CtrlS: {
      // Drops what stands before the cursor: "abcdef" with the cursor at 4 becomes "def" padded
      // with blanks.
      std::string rest = field.Text.substr(field.Cursor - 1);
      rest.resize(field.MaxLength, ' ');
      field.Text = rest;
      field.Cursor = 1;
      PlayPrompt("_APICPO");
      break;
    }
    case keys::CtrlU:
      field.Text = field.Initial;
      field.Cursor = 1;
      for (int i = 0; i < 3; ++i) PlayWarningTone();
      break;
    case keys::CtrlV:
      field.Paste();
      break;
    case keys::CtrlY:
      std::fill(field.Text.begin(), field.Text.end(), ' ');
      field.Cursor = 1;
      PlayPrompt("_CPOAPA");
      break;
    case keys::CtrlBackslash:
      PlayDialTones(field.Text);
      break;
    case keys::CtrlBackspace:
      field.DeleteWord();
      break;
    default:
      ApplyFirstKeyRule(field, key);
      if (key >= 32) field.Insert(key);
      break;
  }
  return TOutcome::kGoOn;
}

TOutcome HandleExtendedKey(TField& field, unsigned char code, unsigned char& result) {
  switch (code) {
    case ext::F1:
      if (field.Alt) {
        // The key arrives as F1 with the Alt state, so the code that the caller set beforehand is
        // replaced to let it tell the two apart.
        result = ext::AltF1;
        return TOutcome::kEnd;
      }
      field.ReadNextItem();
      break;
    case ext::F4:
      EchoTyping = !EchoTyping;
      PlayPrompt(EchoTyping ? "_FALACI" : "_FALDLG");
      break;
    case ext::F12: {
      const std::string word = field.WordAtCursor();
      if (word.empty()) PlayWarningTone();
      else OpenLinkOrFile(word);
      break;
    }
    case ext::Home:
      field.Cursor = 1;
      if (!console::DisplaySettings().LegacyCursor) SpeakChar(field.At(1));
      break;
    case ext::Left:
      field.MoveLeft();
      break;
    case ext::Right:
      field.MoveRight();
      break;
    case ext::End:
      field.MoveEnd();
      break;
    case ext::Delete:
      field.DeleteSelectionOrCharacter();
      break;
    case ext::CtrlF1:
      SpeakText(field.Text);
      break;
    case ext::CtrlF4:
      field.ChangeSpeechRate();
      break;
    case ext::CtrlF9:  // with Alt the screen review; Alt+F9 too, as many systems keep
    case ext::F9:      // Ctrl+Alt+F9 for switching consoles
      if (!field.Alt) return TOutcome::kEnd;
      ScreenReview();
      break;
    case ext::F8:
      SpeakTime();
      break;
    case ext::CtrlF8:
      SpeakDate();
      break;
    case ext::CtrlF11:
      SpeakBatteryStatus();
      break;
    case ext::CtrlLeft:
      field.PreviousWord();
      break;
    case ext::CtrlRight:
      field.NextWord();
      break;
    case ext::ShiftInsert:
      field.Paste();
      break;
    case ext::CtrlInsert:
      field.Copy();
      break;
    default:
      // Alt with a digit is ignored; other codes not handled above end editing, which is how keys
      // such as Up and Down reach the caller.
      if (code >= ext::Alt1 && code <= ext::Alt0) break;
      return TOutcome::kEnd;
  }
  return TOutcome::kGoOn;
}

}  // namespace

unsigned char EditField(std::string& text, int column, int row, int max_length, int width) {
  TField field;
  field.Column = column;
  field.Row = row;
  field.MaxLength = std::clamp(max_length, 0, kLongestField);
  field.Width = std::clamp(width, 0, field.MaxLength);
  const console::TTextWindow& window = console::TextWindow();
  // Keeps the field out of the last cell of the window's bottom row: with a window 80 wide, column
  // 1 and width 80 give 81 > 80, so 79 cells are used.
  if (row == window.Bottom - window.Top + 1 && column + field.Width > window.Right - window.Left + 1)
    --field.Width;
  field.Text = text.substr(0, field.MaxLength);
  field.Text.resize(field.MaxLength, ' ');
  field.Initial = field.Text;
  const bool wave_no_wait = sound::WaveNoWait;
  sound::WaveNoWait = true;

  unsigned char result = ' ';
  for (;;) {
    if (field.Cursor < field.FirstVisible) field.FirstVisible = field.Cursor;
    // The cursor may stand one cell right of the visible text. With Width 10 and FirstVisible 1,
    // cursor 11 leaves the view alone and cursor 12 moves it to 2.
    if (field.FirstVisible + field.Width < field.Cursor)
      field.FirstVisible = field.Cursor - field.Width;
    console::ShowMagnifierLine(field.Text, field.Cursor);
    field.Draw();
    console::MoveCursor(column + field.Cursor - field.FirstVisible, row);

    unsigned char key = console::GetKey();
    StopSpeech();
    field.Shift = console::ShiftDown();
    field.Alt = console::AltDown();
    bool extended = console::ReadExtendedCode(key);
    if (extended) {
      field.Alt = field.Alt || console::AltDown();
      // After one of these prefixes an ordinary key is handled as if typed alone; an extended key
      // is consumed and editing ends with the prefix as the result.
      if (key == ext::AltQ || key == ext::AltW || key == ext::AltE) {  // the next key alone
        const unsigned char prefix = key;
        key = console::GetKey();
        if (console::ReadExtendedCode(key)) {
          result = prefix;
          break;
        }
        extended = false;
      }
    }

    TOutcome outcome;
    if (!extended) {
      // Ctrl+C and Ctrl+V work on the selection, so it must survive until they are handled; other
      // ordinary keys drop it.
      if (key != keys::CtrlC && key != keys::CtrlV) field.ClearSelection();
      result = key;
      outcome = HandleOrdinaryKey(field, key);
    } else {
      StopSpeech();
      if (!field.Shift) {
        if (key != ext::ShiftInsert && key != ext::CtrlInsert) field.ClearSelection();
      } else if (field.SelectionStart == 0) {
        // The fixed end is taken before the key moves the cursor, the moving end after it: two
        // Shift+Right from 3 give 3 and 5, selecting characters 3 and 4.
        field.SelectionStart = field.Cursor;
      }
      result = key;
      outcome = HandleExtendedKey(field, key, result);
      if (field.Shift && outcome == TOutcome::kGoOn) field.SelectionEnd = field.Cursor;
    }
    // Cleared only after the handlers have run, since they test it.
    field.FirstKey = false;
    if (outcome == TOutcome::kEnd) break;
  }

  console::RepaintConsole();
  console::MoveCursor(column, row);
  console::ConsoleWrite(std::string_view(field.Text).substr(0, field.Width));
  console::MoveCursor(column, row);
  const auto last = field.Text.find_last_not_of(' ');
  text = last == std::string::npos ? std::string() : field.Text.substr(0, last + 1);
  // StopSpeech runs with the flag off, and the caller's value is put back last.
  sound::WaveNoWait = false;
  StopSpeech();
  sound::WaveNoWait = wave_no_wait;
  return result;
}

unsigned char EditLine(std::string& text, int column, int row, int max_length) {
  const console::TTextWindow& window = console::TextWindow();
  // With a window from 1 to 80 and column 10 the width is 69, columns 10 to 78, so a cursor one
  // cell past the visible text is still inside the window.
  return EditField(text, column, row, max_length, window.Right - (window.Left + column));
}

void ReadLineSpoken(std::string& text) {
  text.clear();
  const int column = console::CursorColumn(), row = console::CursorRow();
  if (EditLine(text, column, row, 255) == keys::Esc) {
    console::MoveCursor(column, row);
    console::ConsoleWrite(std::string(text.size(), ' '));
    console::MoveCursor(column, row);
    text.clear();
  }
  // EditField leaves the cursor at the start of the field, and the Esc branch returns there too,
  // so the line break leads to the next line either way.
  console::ConsoleWrite("\r\n");
}

}  // namespace speech
