// Screen review: the review cursor, its key loop and the ways of reading the screen by ear.
// Only the console cursor and the magnifier band follow the review; the screen buffer is read,
// never written.
#include "speech/screen_review.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "console/clipboard.h"
#include "console/console.h"
#include "console/keyboard.h"
#include "console/magnifier.h"
#include "platform/strings.h"
#include "speech/speak.h"
#include "speech/speak_control.h"
#include "speech/speak_sounds.h"
#include "speech/state.h"

namespace speech {

namespace {

namespace ext = console::ext;
namespace keys = console::keys;

constexpr int kLastColumn = console::ScreenColumns;
constexpr int kLastRow = console::ScreenRows;

// The text of the last search, kept for the rest of the run (Ctrl+F5 searches it again).
std::string search_text;

// Cells outside the screen read as blanks with attribute 0.
unsigned char CharAt(int column, int row) {
  if (row < 1 || row > kLastRow || column < 1 || column > kLastColumn) return ' ';
  return console::ScreenCharAt(column, row);
}

std::uint8_t AttrAt(int column, int row) {
  if (row < 1 || row > kLastRow || column < 1 || column > kLastColumn) return 0;
  return console::ScreenAttrAt(column, row);
}

bool IsWordCharacter(unsigned char c) {
  // Accented capitals of Portuguese (and Ñ); their small letters lie 32 codes higher.
  static constexpr std::string_view kAccentedCapitals = "\xC0\xC1\xC2\xC3\xC7\xC9\xCA\xCD\xD1\xD3\xD4\xD5\xDA";
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::any_of(kAccentedCapitals.begin(), kAccentedCapitals.end(), [c](char capital) {
    const auto code = static_cast<unsigned char>(capital);
    return c == code || c == code + 32;
  });
}

// A word made only of these is spelled: it cannot be pronounced as a word.
bool IsConsonantsOnly(const std::string& word) {
  return std::all_of(word.begin(), word.end(), [](char c) {
    return c != 0 && std::strchr("BCDFGHJKLMNPQRSTVWXYZ", platform::AsciiUpper(c)) != nullptr;
  });
}

// Field delimiters: the marks that separate the parts of a form line, and the line-drawing
// characters of the code page's upper half.
bool IsFieldDelimiter(unsigned char c) {
  return c == '!' || c == ':' || c == '?' || c == '|' || (c >= 176 && c <= 223);
}

bool IsAsciiLetter(unsigned char c) {
  const char upper = platform::AsciiUpper(static_cast<char>(c));
  return upper >= 'A' && upper <= 'Z';
}

// Shows a screen row in the magnifier band without its leading blanks, the cursor moved along.
void ShowRowMagnified(int row, int column) {
  const std::string text = console::ScreenRowText(row);
  const std::size_t first = std::min(text.find_first_not_of(' '), text.size());
  console::ShowMagnifierLine(text.substr(first), column - int(first));
}

// Warning tone, click, warning tone.
void SignalInvalidKey() {
  PlayWarningTone();
  PlayClick();
  PlayWarningTone();
}

struct TFieldSpan {
  int start, end;  // columns; end < start for an empty field
};

struct TReview {
  int row = 1, column = 1;

  // A run of cells around the column with the same attribute and no delimiter; empty when the
  // cell under the column is itself a delimiter.
  TFieldSpan Field() const {
    if (IsFieldDelimiter(CharAt(column, row))) return {column + 1, column - 1};
    const std::uint8_t attribute = AttrAt(column, row);
    auto belongs = [&](int c) { return AttrAt(c, row) == attribute && !IsFieldDelimiter(CharAt(c, row)); };
    int start = column, end = column;
    while (start > 1 && belongs(start - 1)) --start;
    while (end < kLastColumn && belongs(end + 1)) ++end;
    return {start, end};
  }

  // One after the last non-blank character of the row (1 for a blank row).
  void GoToLineEnd() {
    const std::size_t last = console::ScreenRowText(row).find_last_not_of(' ');
    column = last == std::string::npos ? 1 : int(last) + 2;
  }

  // Reads the word from the review column on and leaves the column after it. A lone mark is
  // read with at most three of its repeats, so a rule of dashes is not read dash by dash.
  void ReadNextWord() {
    while (column < kLastColumn && CharAt(column, row) == ' ') ++column;
    if (column >= kLastColumn) return;
    std::string word;
    do {
      console::MoveCursor(column, row);
      word += static_cast<char>(CharAt(column, row));
      ++column;
    } while (column <= kLastColumn && IsWordCharacter(CharAt(column, row)));
    if (word.size() == 1) {
      while (column <= kLastColumn && CharAt(column, row) == static_cast<unsigned char>(word[0])) {
        if (word.size() < 3) word += word[0];
        ++column;
      }
      SpeakText(word);
    } else if (IsConsonantsOnly(word)) {
      SpellText(word);
    } else {
      SpeakText(word);
    }
  }

  // Reads from (first_row, first_column) to (last_row, last_column). With an engine each row
  // goes to it as one text; the built-in speech reads word by word. A key typed meanwhile ends
  // the reading where it is.
  void ReadRange(int first_row, int first_column, int last_row, int last_column, bool restore) {
    if (first_row == last_row && last_column < first_column) {
      PlayWarningTone();
      return;
    }
    const TReview before = *this;
    column = first_column;
    bool interrupted = false;
    for (row = first_row;; ++row) {
      const int row_end = row == last_row ? last_column : kLastColumn;
      ShowRowMagnified(row, column);
      if (EngineActive) {
        if (column <= row_end) SpeakText(console::ScreenRowText(row).substr(column - 1, row_end - column + 1));
      } else {
        ReadWords(row_end);
      }
      if (console::KeyWaiting()) {
        interrupted = true;
        break;
      }
      column = 1;
      PlayClick();
      if (row == last_row) break;
    }
    if (!interrupted && last_column >= kLastColumn) GoToLineEnd();
    if (restore) *this = before;
  }

  // The words of the review row up to row_end, until a key is typed.
  void ReadWords(int row_end) {
    for (;;) {
      while (column <= row_end && CharAt(column, row) == ' ') ++column;
      if (column > row_end || console::KeyWaiting()) return;
      const int at = column;
      ReadNextWord();
      if (column == at) return;  // a word beginning in the last column is not read
    }
  }

  void ReadLine() { ReadRange(row, 1, row, kLastColumn, true); }

  void ReadField() {
    const TFieldSpan field = Field();
    ReadRange(row, field.start, row, field.end, true);
  }

  // I, T, F (part: up to the cursor, all, from the cursor) then T, L, C (unit: the screen, the
  // line, the field); L also stands for T as the first letter.
  void RangeCommand(unsigned char first) {
    char part = platform::AsciiUpper(static_cast<char>(first));
    if (part == 'L') part = 'T';
    if (part != 'I' && part != 'T' && part != 'F') {
      SignalInvalidKey();
      return;
    }
    const char unit = platform::AsciiUpper(static_cast<char>(console::GetKey()));
    const TFieldSpan field = Field();
    switch (unit) {
      case 'T':
        if (part == 'I') ReadRange(1, 1, row, column - 1, false);
        if (part == 'T') ReadRange(1, 1, kLastRow, kLastColumn, false);
        if (part == 'F') ReadRange(row, column, kLastRow, kLastColumn, false);
        break;
      case 'L':
        if (part == 'I') ReadRange(row, 1, row, column - 1, true);
        if (part == 'T') ReadLine();
        if (part == 'F') ReadRange(row, column, row, kLastColumn, true);
        break;
      case 'C':
        if (part == 'I') ReadRange(row, field.start, row, column, true);
        if (part == 'T') ReadField();
        if (part == 'F') ReadRange(row, column, row, field.end, true);
        break;
      default:
        SignalInvalidKey();
    }
  }

  void NextField() {
    column = Field().end + 2;
    if (column <= kLastColumn)
      PlayClick();
    else
      GoToLineEnd();
  }

  void PreviousField() {
    column = Field().start - 2;
    PlayClick();
  }

  void PreviousWord() {
    int c = column - 1;
    while (c >= 1 && CharAt(c, row) == ' ') --c;
    if (c < 1) {
      PlayWarningTone();
      column = 1;
      return;
    }
    while (c >= 1 && CharAt(c, row) != ' ') --c;
    if (c >= 1)
      PlayClick();
    else
      PlayWarningTone();
    column = c + 1;
  }

  void NextWord() {
    int c = column;
    while (c <= kLastColumn && CharAt(c, row) != ' ') ++c;
    while (c <= kLastColumn && CharAt(c, row) == ' ') ++c;
    if (c > kLastColumn) {
      PlayWarningTone();
      GoToLineEnd();
    } else {
      column = c;
      PlayClick();
    }
  }

  void GoToFirstLetter() {
    for (int r = 1; r <= kLastRow; ++r)
      for (int c = 1; c <= kLastColumn; ++c)
        if (IsAsciiLetter(CharAt(c, r))) {
          row = r;
          column = c;
          return;
        }
  }

  void GoToLastLetter() {
    for (int r = kLastRow; r >= 1; --r)
      for (int c = kLastColumn; c >= 1; --c)
        if (IsAsciiLetter(CharAt(c, r))) {
          row = r;
          column = c;
          return;
        }
  }

  void SpeakPosition() const {
    SpeakText(std::to_string(row) + " " + std::to_string(column).substr(0, 3));
  }

  // Ctrl+C: every row's 80 characters and a line end.
  static void CopyScreen() {
    std::string text;
    for (int r = 1; r <= kLastRow; ++r) text += console::ScreenRowText(r) + "\r\n";
    console::CopyToClipboard(text);
  }

  // F5: the text to search is typed and heard character by character; Esc gives up.
  void Search() {
    SpeakText("Qual texto");
    search_text.clear();
    for (;;) {
      unsigned char key = console::GetKey();
      if (key == keys::Esc) return;
      if (key == keys::Enter) break;
      if (console::ReadExtendedCode(key)) continue;  // a key without a character adds nothing
      if (key == keys::Backspace) {
        if (!search_text.empty()) {
          PlayPrompt("_DEL");
          SpeakChar(static_cast<unsigned char>(search_text.back()));
          search_text.pop_back();
        }
        continue;
      }
      search_text += static_cast<char>(key);
      SpeakChar(key);
    }
    SearchAgain();
  }

  // Looks for the search text after the review cursor, down to the last row, without wrapping.
  void SearchAgain() {
    for (int r = row; r <= kLastRow && !search_text.empty(); ++r) {
      std::string text = console::ScreenRowText(r);
      if (r == row) std::fill_n(text.begin(), std::min(column, kLastColumn), '\0');
      const std::size_t found = text.find(search_text);
      if (found != std::string::npos) {
        row = r;
        column = int(found) + 1;
        PlayClick();
        return;
      }
    }
    PlayWarningTone();
    PlayWarningTone();
  }

  // F6: four digits, the row's two and the column's two.
  void GoToRowAndColumn() {
    SpeakText("Entre linha e coluna");
    int digits[4];
    for (int& digit : digits) {
      const unsigned char key = console::GetKey();
      if (key < '0' || key > '9') {
        PlayWarningTone();
        PlayWarningTone();
        return;
      }
      SpeakChar(key);
      digit = key - '0';
    }
    row = digits[0] * 10 + digits[1];
    column = digits[2] * 10 + digits[3];
  }

  // Brings the cursor back onto the screen (column 81 is the cell after the last one); each
  // correction is heard and throws away the keys typed ahead.
  void KeepOnScreen() {
    auto correct = [](int& value, int replacement) {
      value = replacement;
      PlayWarningTone();
      FlushKeyboard();
    };
    if (column < 1) correct(column, 1);
    if (column > kLastColumn + 1) correct(column, kLastColumn);
    if (row < 1) correct(row, 1);
    if (row > kLastRow) correct(row, kLastRow);
  }

  void OrdinaryKey(unsigned char key, bool shift) {
    switch (key) {
      case keys::CtrlC:
        CopyScreen();
        break;
      case keys::Backspace:
        ExtendedKey(ext::Left);
        break;
      case keys::Tab:
        if (shift)
          PreviousField();
        else
          NextField();
        break;
      case keys::CtrlK: case keys::CtrlL:
        SpeakPosition();
        break;
      case keys::Enter:
        ++row;
        column = 1;
        PlayClick();
        break;
      case ' ':
        ReadLine();
        break;
      default:
        if (IsAsciiLetter(key))
          RangeCommand(key);
        else
          SignalInvalidKey();
    }
  }

  void ExtendedKey(unsigned char code) {
    switch (code) {
      case ext::ShiftTab:
        PreviousField();
        break;
      case ext::F1:
        if (!(EngineActive && console::KeyWaiting())) ReadNextWord();
        if (column >= kLastColumn) {
          PlayClick();
          GoToLineEnd();
        }
        break;
      case ext::F5:
        Search();
        break;
      case ext::F6:
        GoToRowAndColumn();
        break;
      case ext::Home:
        column = 1;
        break;
      case ext::Up:
        --row;
        column = 1;
        if (row >= 1) {
          ReadLine();
        } else {
          PlayWarningTone();
          row = 1;
        }
        break;
      case ext::PageUp:
        row = column = 1;
        ReadLine();
        break;
      case ext::Left:
        if (column > 1)
          SpeakChar(CharAt(column - 1, row));
        else
          PlayWarningTone();
        --column;
        break;
      case ext::Right:
        if (column <= kLastColumn + 1)
          SpeakChar(CharAt(column, row));
        else
          PlayWarningTone();
        ++column;
        break;
      case ext::End:
        GoToLineEnd();
        break;
      case ext::Down:
        ++row;
        column = 1;
        PlayClick();
        if (row <= kLastRow) {
          ReadLine();
        } else {
          PlayWarningTone();
          row = kLastRow;
        }
        break;
      case ext::PageDown:
        row = kLastRow;
        column = 1;
        ReadLine();
        break;
      case ext::CtrlF1:
        ReadField();
        break;
      case ext::CtrlF5:
        SearchAgain();
        break;
      case ext::CtrlLeft:
        PreviousWord();
        break;
      case ext::CtrlRight:
        NextWord();
        break;
      case ext::CtrlPageDown:
        GoToLastLetter();
        ReadLine();
        break;
      case ext::CtrlPageUp:
        GoToFirstLetter();
        ReadLine();
        break;
      default:
        SignalInvalidKey();
    }
  }
};

}  // namespace

void ScreenReview() {
  PlayWarningTone();
  const int saved_column = console::CursorColumn(), saved_row = console::CursorRow();
  TReview review{saved_row, saved_column};
  for (;;) {
    console::MoveCursor(review.column, review.row);
    ShowRowMagnified(review.row, review.column);
    unsigned char key = console::GetKey();
    const bool shift = console::ShiftDown();
    if (console::ReadExtendedCode(key))
      review.ExtendedKey(key);
    else if (key == keys::Esc)
      break;
    else
      review.OrdinaryKey(key, shift);
    review.KeepOnScreen();
  }
  PlayWarningTone();
  PlayWarningTone();
  console::RepaintConsole();
  console::MoveCursor(saved_column, saved_row);
}

}  // namespace speech
