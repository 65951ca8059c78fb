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
  std::string text;
  std::string initial;
  int column = 1, row = 1, max_length = 0, width = 0;
  int cursor = 1, first_visible = 1;
  int selection_start = 0, selection_end = 0;  // 0 = not set
  bool first_key = true;
  bool shift = false, alt = false;

  unsigned char At(int index) const { return static_cast<unsigned char>(text[index - 1]); }

  // Index just after the last non-blank character (1 for a blank field).
  int AfterLastNonBlank() const {
    const auto last = text.find_last_not_of(' ');
    return last == std::string::npos ? 1 : int(last) + 2;
  }

  bool HasSelection() const { return selection_start != 0 && selection_end != 0; }
  void ClearSelection() { selection_start = selection_end = 0; }
  void OrderSelection() {
    if (selection_start > selection_end) std::swap(selection_start, selection_end);
  }

  void Draw() const {
    console::MoveCursor(column, row);
    const std::string visible = text.substr(first_visible - 1, width);
    const int lo = std::min(selection_start, selection_end);
    const int hi = std::max(selection_start, selection_end);  // selected: lo .. hi - 1
    const int shown_lo = std::max(lo, first_visible) - first_visible;
    const int shown_hi = std::min(hi, first_visible + int(visible.size())) - first_visible;
    if (selection_end != 0 && lo != 0 && shown_lo < shown_hi) {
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
    if (cursor > max_length) {
      PlayWarningTone();
      return;
    }
    text.insert(text.begin() + (cursor - 1), char(c));
    text.pop_back();
    if (EchoTyping) SpeakChar(c);
    ++cursor;
  }

  // Removes the character under the cursor; the field keeps its length.
  void DeleteAtCursor(bool announce_deletion, bool speak_character) {
    const unsigned char removed = At(cursor);
    text.erase(text.begin() + (cursor - 1));
    text.push_back(' ');
    Draw();
    if (announce_deletion && SpeakEverything) PlayPrompt("_DEL");
    if (speak_character) SpeakChar(removed);
  }

  void NextWord() {
    const std::string scan = text + " @";
    auto at = [&](int i) { return static_cast<unsigned char>(scan[i - 1]); };
    int i = cursor;
    if (platform::IsAsciiDigit(at(i))) {
      while (platform::IsAsciiDigit(at(i))) ++i;
    } else if (at(i) != ' ') {
      ++i;
      while (platform::IsLetterOrHighByte(at(i))) ++i;
    }
    while (at(i) == ' ') ++i;
    if (i > max_length + 1) {
      cursor = AfterLastNonBlank();
      PlayWarningTone();
    } else {
      cursor = i;
      PlayClick();
    }
  }

  void PreviousWord() {
    const std::string scan = " @" + text;  // scan index = field index + 2
    auto at = [&](int i) { return static_cast<unsigned char>(scan[i - 1]); };
    int i = cursor + 1;  // the character before the cursor
    while (i > 1 && at(i) == ' ') --i;
    if (platform::IsAsciiDigit(at(i))) {
      while (platform::IsAsciiDigit(at(i))) --i;
    } else {
      --i;
      while (i >= 1 && platform::IsLetterOrHighByte(at(i))) --i;
    }
    const int index = i + 1 - 2;
    if (index < 1) {
      cursor = 1;
      PlayWarningTone();
    } else {
      cursor = index;
      PlayClick();
    }
  }

  void DeleteWord() {
    if (cursor > 1 && At(cursor - 1) != ' ') PreviousWord();
    const int start = cursor;
    NextWord();
    const int end = cursor;
    PreviousWord();
    for (int n = 0; n < end - start; ++n) DeleteAtCursor(n == 0, true);
  }

  // F1: speaks the next item from the cursor and leaves the cursor after it.
  void ReadNextItem() {
    const std::string scan = text + " ";
    auto at = [&](int i) { return static_cast<unsigned char>(scan[i - 1]); };
    const int length = int(scan.size());
    int i = cursor;
    while (i <= length && at(i) == ' ') ++i;
    if (i > length) {
      PlayWarningTone();
      return;
    }
    const unsigned char c = platform::AsciiUpper(static_cast<char>(at(i)));
    int end = i + 1;
    if (platform::IsAsciiDigit(c) || c == '-') {
      while (end <= length && platform::IsAsciiDigit(at(end))) ++end;
      SpeakText(scan.substr(i - 1, end - i));
    } else if (platform::IsLetterOrHighByte(c)) {
      while (end <= length && platform::IsLetterOrHighByte(at(end))) ++end;
      const std::string word = scan.substr(i - 1, end - i);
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
    cursor = end;
  }

  // F12: the word under the cursor without the marks that often surround an address.
  std::string WordAtCursor() const {
    int start = std::min(cursor, max_length);
    while (start > 1 && At(start - 1) != ' ') --start;
    int end = start;
    while (end <= max_length && At(end) != ' ') ++end;
    std::string word = text.substr(start - 1, end - start);
    constexpr std::string_view kMarks = "\"(*-.<=>[_{";
    return std::string(platform::Trim(word, kMarks));
  }

  void Copy() const {
    if (HasSelection()) {
      const int lo = std::min(selection_start, selection_end);
      const int hi = std::max(selection_start, selection_end);
      console::CopyToClipboard(text.substr(lo - 1, hi - lo));
    } else {
      console::CopyToClipboard(text.substr(0, AfterLastNonBlank() - 1) + "\r\n");
    }
  }

  void Paste() {
    std::vector<char> buffer(max_length + 1, '\0');
    console::PasteFromClipboard(buffer.data(), int(buffer.size()));
    std::string clip(buffer.data());
    clip = clip.substr(0, clip.find_first_of("\r\n"));
    if (first_key) {
      PlayClick();
      PlayClick();
      std::fill(text.begin(), text.end(), ' ');
    }
    int start = cursor, end = cursor;
    if (HasSelection()) {
      OrderSelection();
      start = selection_start;
      end = selection_end;
      cursor = start;
    }
    std::string joined = text.substr(0, start - 1) + clip + text.substr(end - 1);
    joined.resize(max_length, ' ');
    text = joined;
    selection_start = start;
    selection_end = start + int(clip.size());
    if (shift) selection_end = cursor;
  }

  void DeleteSelectionOrCharacter() {
    const bool legacy = console::DisplaySettings().LegacyCursor;
    if (HasSelection()) {
      OrderSelection();
      cursor = selection_start;
      if (SpeakEverything) PlayPrompt("_DEL");
      for (int n = selection_start; n < selection_end; ++n) DeleteAtCursor(false, true);
      selection_end = selection_start;
    } else if (cursor <= max_length) {
      if (legacy) {
        DeleteAtCursor(true, true);
      } else {
        DeleteAtCursor(false, false);
        SpeakChar(At(cursor));
      }
    }
  }

  void MoveRight() {
    const bool legacy = console::DisplaySettings().LegacyCursor;
    if (cursor > max_length) {
      PlayWarningTone();
      return;
    }
    if (!legacy && cursor < max_length) ++cursor;
    const unsigned char c = At(cursor);
    if (alt && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
      PlayPrompt("_FON" + std::to_string(int(c)));
    else
      SpeakChar(c);
    if (legacy) ++cursor;
  }

  void MoveLeft() {
    if (cursor == 1) {
      if (console::DisplaySettings().LegacyCursor)
        PlayWarningTone();
      else
        SpeakChar(At(1));
      return;
    }
    --cursor;
    SpeakChar(At(cursor));
  }

  void MoveEnd() {
    cursor = AfterLastNonBlank();
    if (console::DisplaySettings().LegacyCursor) return;
    // A full field leaves the cursor past its end: the last character is heard then.
    SpeakChar(At(std::min(cursor, max_length)));
  }

  // Ctrl+F4: the next key (its digit) becomes the speech rate and speech starts again.
  void ChangeSpeechRate() {
    PlayPrompt("_VELOC");
    unsigned char key = ReadKeySpoken();
    while (console::KeyWaiting()) key = ReadKeySpoken();
    if (key == keys::Esc || key == keys::Enter) return;
    const std::string folder = PromptFolder;
    SpeechStop();
    SpeechStart(int(key) - 48, folder);
  }
};

enum class TOutcome { kGoOn, kEnd };

// Typing replaces a text offered in the field; moving first keeps it.
void ApplyFirstKeyRule(TField& field, unsigned char key) {
  if (!field.first_key) return;
  if (field.text.find_first_not_of(' ', field.cursor - 1) == std::string::npos) return;
  PlayClick();
  PlayClick();
  if (key >= 32) std::fill(field.text.begin(), field.text.end(), ' ');
}

TOutcome HandleOrdinaryKey(TField& field, unsigned char key) {
  switch (key) {
    case keys::CtrlB: case keys::Tab: case keys::CtrlEnter: case keys::Enter: case keys::Esc:
      return TOutcome::kEnd;
    case keys::CtrlC:
      field.Copy();
      break;
    case keys::CtrlD:
      std::fill(field.text.begin() + (field.cursor - 1), field.text.end(), ' ');
      PlayPrompt("_APFCPO");
      break;
    case keys::Backspace:
      if (field.cursor == 1) {
        PlayWarningTone();
      } else {
        --field.cursor;
        field.DeleteAtCursor(true, true);
      }
      break;
    case keys::CtrlK:
      SpeakText(std::to_string(field.cursor));
      break;
    case keys::CtrlS: {
      std::string rest = field.text.substr(field.cursor - 1);
      rest.resize(field.max_length, ' ');
      field.text = rest;
      field.cursor = 1;
      PlayPrompt("_APICPO");
      break;
    }
    case keys::CtrlU:
      field.text = field.initial;
      field.cursor = 1;
      for (int i = 0; i < 3; ++i) PlayWarningTone();
      break;
    case keys::CtrlV:
      field.Paste();
      break;
    case keys::CtrlY:
      std::fill(field.text.begin(), field.text.end(), ' ');
      field.cursor = 1;
      PlayPrompt("_CPOAPA");
      break;
    case keys::CtrlBackslash:
      PlayDialTones(field.text);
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
      if (field.alt) {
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
      field.cursor = 1;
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
      SpeakText(field.text);
      break;
    case ext::CtrlF4:
      field.ChangeSpeechRate();
      break;
    case ext::CtrlF9:  // with Alt the screen review; Alt+F9 too, as many systems keep
    case ext::F9:      // Ctrl+Alt+F9 for switching consoles
      if (!field.alt) return TOutcome::kEnd;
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
      if (code >= ext::Alt1 && code <= ext::Alt0) break;
      return TOutcome::kEnd;
  }
  return TOutcome::kGoOn;
}

}  // namespace

unsigned char EditField(std::string& text, int column, int row, int max_length, int width) {
  TField field;
  field.column = column;
  field.row = row;
  field.max_length = std::clamp(max_length, 0, kLongestField);
  field.width = std::clamp(width, 0, field.max_length);
  const console::TTextWindow& window = console::TextWindow();
  if (row == window.Bottom - window.Top + 1 && column + field.width > window.Right - window.Left + 1)
    --field.width;
  field.text = text.substr(0, field.max_length);
  field.text.resize(field.max_length, ' ');
  field.initial = field.text;
  const bool wave_no_wait = sound::WaveNoWait;
  sound::WaveNoWait = true;

  unsigned char result = ' ';
  for (;;) {
    if (field.cursor < field.first_visible) field.first_visible = field.cursor;
    if (field.first_visible + field.width < field.cursor)
      field.first_visible = field.cursor - field.width;
    console::ShowMagnifierLine(field.text, field.cursor);
    field.Draw();
    console::MoveCursor(column + field.cursor - field.first_visible, row);

    unsigned char key = console::GetKey();
    StopSpeech();
    field.shift = console::ShiftDown();
    field.alt = console::AltDown();
    bool extended = console::ReadExtendedCode(key);
    if (extended) {
      field.alt = field.alt || console::AltDown();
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
      if (key != keys::CtrlC && key != keys::CtrlV) field.ClearSelection();
      result = key;
      outcome = HandleOrdinaryKey(field, key);
    } else {
      StopSpeech();
      if (!field.shift) {
        if (key != ext::ShiftInsert && key != ext::CtrlInsert) field.ClearSelection();
      } else if (field.selection_start == 0) {
        field.selection_start = field.cursor;
      }
      result = key;
      outcome = HandleExtendedKey(field, key, result);
      if (field.shift && outcome == TOutcome::kGoOn) field.selection_end = field.cursor;
    }
    field.first_key = false;
    if (outcome == TOutcome::kEnd) break;
  }

  console::RepaintConsole();
  console::MoveCursor(column, row);
  console::ConsoleWrite(std::string_view(field.text).substr(0, field.width));
  console::MoveCursor(column, row);
  const auto last = field.text.find_last_not_of(' ');
  text = last == std::string::npos ? std::string() : field.text.substr(0, last + 1);
  sound::WaveNoWait = false;
  StopSpeech();
  sound::WaveNoWait = wave_no_wait;
  return result;
}

unsigned char EditLine(std::string& text, int column, int row, int max_length) {
  const console::TTextWindow& window = console::TextWindow();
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
  console::ConsoleWrite("\r\n");
}

}  // namespace speech
