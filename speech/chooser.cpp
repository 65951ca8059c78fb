/*
 * Lets the user type a file name or pick one from a spoken list drawn over the screen. ChooseFile
 * reads the line; Up or Down turns the typed text into a folder and patterns for ShowFileList,
 * which builds and sorts the list, saves the screen cells, runs the key loop of SelectEntry and
 * puts the cells back. Each entry carries its name twice: Name as the file system gives it, for
 * the answer, and LongName in code page 1252, for matching, drawing and speech. Marks live in the
 * entries themselves and last only as long as the list.
 */
#include "speech/chooser.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "console/console.h"
#include "console/keyboard.h"
#include "console/magnifier.h"
#include "console/settings.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "speech/editor.h"
#include "speech/speak.h"
#include "speech/speak_control.h"
#include "speech/speak_sounds.h"
#include "speech/state.h"

namespace speech {

namespace fs = std::filesystem;
namespace ext = console::ext;
namespace keys = console::keys;

namespace {

// The text of the last F5 search, kept for Ctrl+F5 for the rest of the run.
std::string search_text;

// Codes folded to this value compare equal to one another and sort after every letter, because
// SortFileList compares bytes as unsigned.
constexpr unsigned char kNoLetter = 254;
constexpr int kPageStep = 10;
constexpr int kSortDigits = 15;
// Colours of the list (numbers of the console's 16-colour palette): the background, a plain
// entry, a marked entry and the entry being announced.
constexpr int kListBackground = 6, kEntryColour = 15, kMarkedColour = 2, kAnnouncedColour = 14;
// Thorn and sharp s, which the search text does not take.
constexpr unsigned char kThorn = 222, kSharpS = 223;

// Base letter of each code from 128 to 223 (224 to 255 fold like 192 to 223).
constexpr std::array<unsigned char, 96> kAccentFolding = [] {
  // The ranges below cover 128 to 223 without a gap; a code left out would fold to 0 and sort
  // before everything else.
  std::array<unsigned char, 96> table{};
  auto set = [&](int from, int to, unsigned char letter) {
    for (int c = from; c <= to; ++c) table[c - 128] = letter;
  };
  set(128, 128, 'C'); set(129, 129, 'U'); set(130, 130, 'E'); set(131, 134, 'A');
  set(135, 135, 'C'); set(136, 138, 'E'); set(139, 141, 'I'); set(142, 143, 'A');
  set(144, 144, 'E'); set(145, 146, kNoLetter); set(147, 149, 'O'); set(150, 151, 'U');
  set(152, 152, 'Y'); set(153, 153, 'O'); set(154, 154, 'U'); set(155, 159, kNoLetter);
  set(160, 160, 'A'); set(161, 161, 'I'); set(162, 162, 'O'); set(163, 163, 'U');
  set(164, 165, 'N'); set(166, 191, kNoLetter); set(192, 197, 'A'); set(198, 198, 145);
  set(199, 199, 'C'); set(200, 203, 'E'); set(204, 207, 'I'); set(208, 208, kNoLetter);
  set(209, 209, 'N'); set(210, 214, 'O'); set(215, 215, 'X'); set(216, 216, kNoLetter);
  set(217, 220, 'U'); set(221, 221, 'Y'); set(222, 223, kNoLetter);
  return table;
}();

// Not plain upper-casing: accented letters fold to their base letter so that names sort and
// match as a reader expects.
unsigned char FoldForComparison(unsigned char c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  // Brings 224 to 255 into the range of the table: 233 becomes 201, whose slot 73 holds 'E'.
  if (c >= 224) c -= 32;
  if (c >= 128) return kAccentFolding[c - 128];
  return c;
}

unsigned char UpperCase1252(unsigned char c) {
  return static_cast<unsigned char>(platform::UpperChar1252(static_cast<char>(c)));
}

// Matches the whole name, not a part of it. Each '*' starts a recursive call, so a pattern with
// many of them can cost much more time on a long name.
bool Match(const unsigned char* p, const unsigned char* p_end, const unsigned char* n,
           const unsigned char* n_end) {
  while (p != p_end) {
    if (*p == '*') {
      for (const unsigned char* rest = n;; ++rest) {
        if (Match(p + 1, p_end, rest, n_end)) return true;
        // Tested after the attempt, so that '*' is also tried against nothing at all: "a*" matches
        // "a".
        if (rest == n_end) return false;
      }
    }
    if (n == n_end) return false;
    // Case is ignored but accents still count here, unlike in ComparisonForm; this is why
    // ExpandPatterns lists the accented vowels one by one.
    if (*p != '?' && UpperCase1252(*p) != UpperCase1252(*n)) return false;
    ++p;
    ++n;
  }
  return n == n_end;
}

// A pattern without a dot lists every name that begins with it, whatever its extension.
std::vector<std::string> ExpandPatterns(const std::string& patterns) {
  // A part that is a single vowel is replaced by that vowel and its accented forms, so "a" also
  // lists names that begin with an accented a. One case of each is enough, since Match ignores
  // case.
  static const std::array<std::pair<char, const char*>, 5> kVowelGroups{{
      {'A', "|a|\xE1|\xE0|\xE3|\xE2|\xE4"},
      {'E', "|e|\xC9|\xE8|\xEA|\xEB"},
      {'I', "|i|\xED|\xEC|\xEE|\xEF"},
      {'O', "|o|\xF3|\xF2|\xF4|\xF5|\xF6"},
      {'U', "|u|\xFA|\xF9|\xFB|\xFC"},
  }};
  std::string expanded;
  std::size_t start = 0;
  while (start <= patterns.size()) {
    std::size_t end = patterns.find('|', start);
    if (end == std::string::npos) end = patterns.size();
    const std::string part = patterns.substr(start, end - start);
    std::string replacement = "|" + part;
    for (const auto& [vowel, group] : kVowelGroups)
      if (part.size() == 1 && UpperCase1252(part[0]) == vowel) replacement = group;
    expanded += replacement;
    start = end + 1;
  }
  // Second pass: the groups inserted above contain bars of their own, so the text is split again.
  // Empty parts are dropped, and an empty pattern text therefore gives no patterns and an empty
  // list.
  std::vector<std::string> result;
  start = 0;
  while (start <= expanded.size()) {
    std::size_t end = expanded.find('|', start);
    if (end == std::string::npos) end = expanded.size();
    std::string part = expanded.substr(start, end - start);
    // "rel" becomes "rel*.*", while "rel.t" becomes "rel.t*", so an extension may also be typed
    // only in part.
    if (!part.empty()) result.push_back(part + (part.find('.') != std::string::npos ? "*" : "*.*"));
    start = end + 1;
  }
  return result;
}

// The 8.3 form of a name as an old file system would give it.
std::string ShortNameOf(const std::string& name) {
  const auto dot = name.rfind('.');
  // A dot in first place does not start an extension; the whole name then counts as the base.
  const std::string base = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
  const std::string extension = dot == std::string::npos || dot == 0 ? "" : name.substr(dot + 1);
  const bool fits = base.size() <= 8 && extension.size() <= 3 &&
                    base.find_first_of(" .") == std::string::npos &&
                    extension.find(' ') == std::string::npos;
  if (fits) return platform::UpperCase1252(name);
  // Spaces and dots are left out before six characters are taken: "meu relatorio.html" gives
  // "MEUREL~1.HTM". The number is always 1, so different long names can share a short form.
  std::string short_base;
  for (char c : base)
    if (c != ' ' && c != '.' && short_base.size() < 6) short_base += c;
  std::string short_name = platform::UpperCase1252(short_base) + "~1";
  if (!extension.empty()) short_name += "." + platform::UpperCase1252(extension.substr(0, 3));
  return short_name;
}

// A rectangle of screen cells, counted from 1 with both corners included. first_visible is the
// list index shown on the top row; it stays 0 while the list fits, and otherwise moves only to
// places that fill every row, so no old rows need blanking.
struct TListArea {
  int left = 1, top = 1, right = 80, bottom = 25;
  int first_visible = 0;
  std::string prefix;
  int Rows() const { return bottom - top + 1; }
  int Width() const { return right - left + 1; }
};

// The index must be on the visible page, since the row is computed from it. Cutting or padding the
// line to the full width wipes what was there before. Colours and cursor are left changed; the
// callers restore the attribute.
void DrawEntry(const TListArea& area, const std::vector<TMySearchRec>& list, int index,
               int foreground) {
  const int row = area.top + index - area.first_visible;
  std::string line = area.prefix + list[index].LongName;
  line.resize(area.Width(), ' ');
  console::SetBackground(kListBackground);
  console::SetForeground(foreground);
  console::MoveCursor(area.left, row);
  console::ConsoleWrite(line);
}

int NormalColour(const TMySearchRec& entry) { return entry.Marked ? kMarkedColour : kEntryColour; }

void DrawPage(const TListArea& area, const std::vector<TMySearchRec>& list) {
  const std::uint8_t attribute = console::TextAttribute();
  const int last = std::min<int>(area.first_visible + area.Rows(), int(list.size()));
  for (int i = area.first_visible; i < last; ++i) DrawEntry(area, list, i, NormalColour(list[i]));
  console::SetTextAttribute(attribute);
}

// Scrolls no further than needed: with 5 rows showing entries 0 to 4, entry 5 makes first_visible
// 1. The page is drawn in normal colours, so Announce has to come afterwards to highlight the
// entry.
void ShowEntry(TListArea& area, const std::vector<TMySearchRec>& list, int index) {
  if (index < area.first_visible) area.first_visible = index;
  if (index >= area.first_visible + area.Rows()) area.first_visible = index - area.Rows() + 1;
  DrawPage(area, list);
}

// after_key chooses the speech: Right spells the long name, Left spells the short one, and any
// other value, such as 0, speaks the long name. The index must be a valid entry on the visible
// page.
void Announce(const TListArea& area, const std::vector<TMySearchRec>& list, int index,
              int after_key) {
  const std::uint8_t attribute = console::TextAttribute();
  DrawEntry(area, list, index, kAnnouncedColour);
  console::SetTextAttribute(attribute);
  console::ShowMagnifierLine(list[index].LongName, 1);
  // Drawing moved the cursor along the line; this returns it to the start of the announced entry.
  console::MoveCursor(area.left, area.top + index - area.first_visible);
  if (after_key == ext::Right) {
    SpellText(list[index].LongName);
  } else if (after_key == ext::Left) {
    SpellText(list[index].ShortName);
  } else {
    if (list[index].Marked) PlayWarningTone();
    SpeakText(list[index].LongName);
  }
}

// F5: reads the search text; false when the user gave nothing to look for.
bool ReadSearchText() {
  PlayPrompt("_BUSCAR");
  const std::string echo_setting = console::ReadSuiteSettingDefault("AUDIRA", "FALANDO", "SIM");
  const bool echo = !echo_setting.empty() && (echo_setting[0] == 'S' || echo_setting[0] == 's');
  std::string text;
  for (;;) {
    unsigned char key = console::GetKey();
    if (key == keys::Enter) break;
    if (key == keys::Esc) {
      // An emptied text makes Esc end like Enter on an empty line: the caller does not search.
      text.clear();
      PlayWarningTone();
      PlayWarningTone();
      break;
    }
    if (console::ReadExtendedCode(key)) {
      PlayWarningTone();
    } else if (key == keys::Backspace) {
      if (text.empty()) {
        PlayWarningTone();
      } else {
        if (SpeakEverything) PlayPrompt("_DEL");
        SpeakChar(static_cast<unsigned char>(text.back()));
        text.pop_back();
      }
    } else if (key >= 32 && key != kThorn && key != kSharpS) {
      text += char(key);
      if (echo) SpeakChar(key);
    }
  }
  // Stored even when empty, so cancelling F5 also forgets the earlier search and Ctrl+F5 then does
  // nothing.
  search_text = text;
  return !text.empty();
}

// Looks only below the current entry and does not wrap round. When nothing is found index stays
// put, and the caller announces the same entry again.
void Search(std::vector<TMySearchRec>& list, int& index, bool containing) {
  if (search_text.empty()) return;
  const int found = SearchFileList(list, index, search_text, containing);
  if (found < 0) {
    PlayPrompt("_NAOACH");
  } else {
    index = found;
    PlayPrompt("_ACHEI");
  }
}

// Both ends are cut to the list, so callers may pass -1 or the entry count, the positions
// SelectEntry uses just outside the list.
void SetMarks(std::vector<TMySearchRec>& list, int from, int to, bool marked) {
  for (int i = std::max(from, 0); i <= to && i < int(list.size()); ++i) list[i].Marked = marked;
}

// The selection loop; returns the key that left it and sets index (-1 for none).
unsigned char SelectEntry(TListArea& area, std::vector<TMySearchRec>& list, int& index) {
  // Must be at least 1, or the clamp below would have its bounds reversed; ShowFileList returns
  // before this point when the list is empty.
  const int count = int(list.size());
  for (;;) {
    // Each round of the outer loop starts on a real entry. A key that leaves the inner loop
    // without ending the selection comes back here, and an index of -1 restarts at the first
    // entry.
    index = std::clamp(index, 0, count - 1);
    ShowEntry(area, list, index);
    Announce(area, list, index, 0);
    unsigned char key = 0;
    bool leave = false;
    while (!leave) {
      WaitWhileSpeaking();
      key = console::GetKey();
      const bool extended = console::ReadExtendedCode(key);
      // Read along with the key, before any search text is typed, so Shift during that typing does
      // not change the kind of search.
      const bool shift = console::ShiftDown();
      StopSpeech();
      // Takes the highlight off the old entry. A move past either end may not redraw the page, and
      // the highlight would otherwise remain.
      if (index >= 0 && index < count) {
        const std::uint8_t attribute = console::TextAttribute();
        DrawEntry(area, list, index, NormalColour(list[index]));
        console::SetTextAttribute(attribute);
      }
      int announce_as = 0;
      // With Shift, marks both the entry being left and the one reached: from entry 3, entries 3
      // and 4 end up marked. The second test is needed because the step may end at count, past the
      // last entry.
      auto down = [&] {
        if (shift && index >= 0 && index < count) {
          if (!list[index].Marked) PlayWarningTone();
          list[index].Marked = true;
        }
        ++index;
        if (shift && index < count) list[index].Marked = true;
      };
      // The reverse of down: with Shift, the entry being left loses its mark, and the one reached
      // is not touched.
      auto up = [&] {
        if (shift && index >= 0 && index < count) {
          if (list[index].Marked) PlayClick();
          list[index].Marked = false;
        }
        --index;
      };
      if (extended) {
        switch (key) {
          case ext::Down: down(); break;
          case ext::Up: up(); break;
          // Repeats the single step, so with Shift every entry passed is marked. It stops once
          // past the end: from entry 20 of 25 it makes five steps and rests at 25, which gives the
          // end warning.
          case ext::PageDown: for (int n = 0; n < kPageStep && index < count; ++n) down(); break;
          case ext::PageUp: for (int n = 0; n < kPageStep && index >= 0; ++n) up(); break;
          case ext::Home: case ext::CtrlHome: case ext::CtrlPageUp:
            if (shift) {
              // Moving up clears marks, as with Shift+Up, except that Shift+Ctrl+Home sets them.
              // The current entry is included.
              SetMarks(list, 0, index, key == ext::CtrlHome);
              PlayWarningTone();
              DrawPage(area, list);
            }
            index = 0;
            break;
          case ext::End: case ext::CtrlEnd: case ext::CtrlPageDown:
            if (shift) {
              // Moving down sets marks, as with Shift+Down, except that Shift+Ctrl+End clears
              // them. It has to run before index changes, because the old index is where the range
              // begins.
              SetMarks(list, index, count - 1, key != ext::CtrlEnd);
              PlayWarningTone();
              DrawPage(area, list);
            }
            index = count - 1;
            break;
          case ext::Left: case ext::Right: announce_as = key; break;
          case ext::F5:
            // Shift+F5 finds the text anywhere in a name; plain F5 only at its beginning.
            if (ReadSearchText()) Search(list, index, shift);
            break;
          case ext::CtrlF5: Search(list, index, shift); break;
          default: leave = true; break;
        }
      } else {
        const bool inside = index >= 0 && index < count;
        switch (key) {
          case ' ': if (inside) list[index].Marked = !list[index].Marked; break;
          case '+': if (inside) list[index].Marked = true; break;
          case '-': if (inside) list[index].Marked = false; break;
          // Redrawn here because the ShowEntry call below is skipped while index is outside the
          // list. The single-entry keys above need no redraw of their own, since they act only
          // inside it.
          case '*': SetMarks(list, 0, count - 1, true); DrawPage(area, list); break;
          case '/': SetMarks(list, 0, count - 1, false); DrawPage(area, list); break;
          default: leave = true; break;
        }
      }
      // One place before the first entry and one after the last are valid resting positions, where
      // the user hears that the list has ended. Going further stays there, and one step back
      // returns to the nearest entry.
      index = std::clamp(index, -1, count);
      if (index == -1 || index == count) {
        PlayWarningTone();
        // Shows the end of the list that was passed: the first page, or the last full one. With 30
        // entries and 10 rows, the last page starts at 20.
        const int page_start = index == -1 ? 0 : std::max(0, count - area.Rows());
        if (area.first_visible != page_start) {
          area.first_visible = page_start;
          DrawPage(area, list);
        }
        console::MoveCursor(area.right, area.bottom);
        console::ShowMagnifierLine("", 1);
      } else if (!leave) {
        ShowEntry(area, list, index);
        Announce(area, list, index, announce_as);
      }
    }
    console::RepaintConsole();
    // Enter outside the list therefore returns with -1 and chooses nothing.
    if (key == keys::Esc || index < 0 || index >= count) index = -1;
    // Other keys that left the inner loop do not end the selection; the list is shown and
    // announced again.
    if (key == keys::Enter || key == keys::Esc || key == keys::Tab) return key;
  }
}

// The folder's real path, for telling whether it is the current one.
std::string CanonicalFolder(const std::string& folder) {
  std::error_code error;
  // Links and ".." are resolved, so two spellings of one folder compare equal. An empty folder
  // stands for the current one.
  const fs::path path = fs::weakly_canonical(folder.empty() ? fs::current_path(error) : fs::path(folder), error);
  return path.string();
}

}  // namespace

std::string ComparisonForm(const std::string& name, bool for_sorting) {
  std::string form;
  if (for_sorting && !name.empty() && name[0] >= '0' && name[0] <= '9') {
    const std::size_t digits = std::min(name.find_first_not_of("0123456789"), name.size());
    // Zeros in front make leading numbers sort by value: "2" gets 14 zeros and "10" gets 13, so 2
    // comes first. Numbers of 15 digits or more are left as they are, and numbers later in the
    // name are not padded.
    if (int(digits) < kSortDigits) form.assign(kSortDigits - digits, '0');
  }
  for (char c : name) form += char(FoldForComparison(static_cast<unsigned char>(c)));
  return form;
}

bool MatchesPattern(const std::string& pattern, const std::string& name) {
  auto bytes = [](const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); };
  if (Match(bytes(pattern), bytes(pattern) + pattern.size(), bytes(name), bytes(name) + name.size()))
    return true;
  // "*.*" also matches a name without a dot.
  if (pattern.size() >= 2 && pattern.ends_with(".*")) {
    // The second try drops the last two characters: "rel*.*" is tested again as "rel*", which
    // accepts "relatorio".
    const std::string without = pattern.substr(0, pattern.size() - 2);
    return Match(bytes(without), bytes(without) + without.size(), bytes(name),
                 bytes(name) + name.size());
  }
  return false;
}

std::vector<TMySearchRec> BuildFileList(const std::string& folder, const std::string& patterns) {
  std::vector<TMySearchRec> all;
  std::error_code error;
  // Subfolders are not entered. An error when opening or advancing ends the walk, and the entries
  // gathered so far are still used.
  for (fs::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;  // hidden files, "." and ".."
    // Has its own error variable, so that an entry whose type cannot be read is skipped without
    // ending the walk.
    std::error_code type_error;
    if (!it->is_regular_file(type_error)) continue;
    TMySearchRec entry;
    entry.Name = name;
    // Converted before matching and shortening, because both work byte by byte and need one byte
    // per character.
    entry.LongName = platform::Utf8ToCp1252(name);
    entry.ShortName = ShortNameOf(entry.LongName);
    all.push_back(entry);
  }
  // The directory walk has no defined order; sorting fixes the order within each pattern. The
  // result still runs pattern after pattern, so a caller that wants one order uses SortFileList.
  std::sort(all.begin(), all.end(),
            [](const TMySearchRec& a, const TMySearchRec& b) { return a.Name < b.Name; });
  std::vector<TMySearchRec> list;
  for (const std::string& pattern : ExpandPatterns(patterns))
    for (const TMySearchRec& entry : all)
      if (MatchesPattern(pattern, entry.LongName)) list.push_back(entry);
  return list;
}

void SortFileList(std::vector<TMySearchRec>& list) {
  std::sort(list.begin(), list.end(), [](const TMySearchRec& a, const TMySearchRec& b) {
    const std::string x = ComparisonForm(a.LongName, true), y = ComparisonForm(b.LongName, true);
    // Compared as unsigned because, where char is signed, the folded values above 127 would come
    // before the letters. Names that differ only in accents or case are equal here, and their
    // relative order is not fixed.
    return std::lexicographical_compare(
        x.begin(), x.end(), y.begin(), y.end(),
        [](char l, char r) { return static_cast<unsigned char>(l) < static_cast<unsigned char>(r); });
  });
}

int SearchFileList(const std::vector<TMySearchRec>& list, int after, const std::string& text,
                   bool containing) {
  // Folded without padding, so that "2" is found at the beginning of "2.txt" and not hidden behind
  // zeros.
  const std::string wanted = ComparisonForm(platform::UpperCase1252(text), false);
  // The entry at after is itself excluded, so repeating a search moves on; -1 searches from the
  // first entry.
  for (int i = std::max(after + 1, 0); i < int(list.size()); ++i) {
    const std::string name = ComparisonForm(platform::UpperCase1252(list[i].LongName), false);
    const auto at = name.find(wanted);
    if (containing ? at != std::string::npos : at == 0) return i;
  }
  return -1;
}

std::string ShowFileList(int left, int top, int right, int bottom, const std::string& mask) {
  const std::string folder_part = platform::FolderOf(mask);
  const std::string patterns(platform::FileNamePart(mask));
  const std::string folder = platform::Cp1252ToUtf8(folder_part);
  std::error_code error;
  // An empty answer stands for a missing folder, for no matching file and for a cancelled
  // selection alike.
  if (!folder.empty() && !fs::is_directory(folder, error)) return {};
  std::vector<TMySearchRec> list = BuildFileList(folder, patterns);
  if (list.empty()) return {};
  SortFileList(list);

  // Keeps the list off the last cell of an 80 by 25 screen, where writing a character commonly
  // makes a console scroll.
  if (right == 80 && bottom == 25) right = 79;
  TListArea area;
  area.left = left;
  area.top = top;
  area.right = right;
  // A bottom above the top gives a list of one row, which is drawn without the leading space.
  area.bottom = std::max(bottom, top);
  area.prefix = area.Rows() > 1 ? " " : "";

  struct TSavedCell {
    unsigned char character;
    std::uint8_t attribute;
  };
  // Saved row by row from the left; the restoring loop below must walk the same cells in the same
  // order, since only the position in the vector tells them apart.
  std::vector<TSavedCell> saved;
  for (int row = area.top; row <= area.bottom; ++row)
    for (int column = area.left; column <= area.right; ++column)
      saved.push_back({console::ScreenCharAt(column, row), console::ScreenAttrAt(column, row)});
  const std::uint8_t attribute = console::TextAttribute();
  const int cursor_column = console::CursorColumn(), cursor_row = console::CursorRow();

  int index = 0;
  const unsigned char key = SelectEntry(area, list, index);
  std::string answer;
  if (key == keys::Tab) {
    // ChooseFile compares with this exact text to return to the edit line. Tab is tested first, so
    // it works outside the list too.
    answer = "@TAB@";
  } else if (key != keys::Esc && index >= 0) {
    const std::string here = CanonicalFolder("");
    const std::string there = CanonicalFolder(folder);
    // A file of the current folder is returned as a bare name, any other with its full folder, and
    // ChooseFile tells the two apart by the slash.
    answer = there == here ? list[index].Name : there + "/" + list[index].Name;
  }

  std::size_t cell = 0;
  for (int row = area.top; row <= area.bottom; ++row)
    for (int column = area.left; column <= area.right; ++column, ++cell) {
      console::SetTextAttribute(saved[cell].attribute);
      console::MoveCursor(column, row);
      console::ConsoleWriteChar(saved[cell].character);
    }
  console::SetTextAttribute(attribute);
  console::MoveCursor(cursor_column, cursor_row);
  return answer;
}

void ChooseFile(int list_height, const std::string& mask, std::string& result) {
  for (;;) {
    std::string text;
    const int column = console::CursorColumn(), row = console::CursorRow();
    const unsigned char key = EditLine(text, column, row, 255);
    // Tab starts again with an empty line at the current cursor position.
    if (key == keys::Tab) continue;
    if (key == keys::Esc) {
      console::RepaintConsole();
      result.clear();
      return;
    }
    // Set before the key is examined: keys other than Up and Down accept the typed text as it is,
    // without checking that the file exists.
    result = platform::Cp1252ToUtf8(text);
    if (key != ext::Up && key != ext::Down) return;

    text = std::string(platform::Trim(text, " "));
    std::error_code error;
    // A folder typed without its final slash gets one; otherwise FolderOf would take its last part
    // for a file name.
    if (!text.empty() && fs::is_directory(platform::Cp1252ToUtf8(text), error) &&
        text.back() != '/')
      text += '/';
    // Taken before the mask is added, so it holds only what the user typed.
    const std::string folder_part = platform::FolderOf(text);
    // Without a typed name the caller's mask chooses the files; a partly typed name serves as the
    // pattern itself, and the mask is not used.
    if (text.empty() || text.back() == '/') text += mask;

    const std::string answer = ShowFileList(console::CursorColumn(), console::CursorRow(), 80,
                                            console::CursorRow() + list_height - 1, text);
    if (answer == "@TAB@") {
      PlayClick();
      PlayClick();
      console::MoveCursor(column, row);
      continue;
    }
    if (answer.find('/') != std::string::npos)
      result = answer;
    else
      result = platform::Cp1252ToUtf8(folder_part) + answer;
    return;
  }
}

}  // namespace speech
