#pragma once
// The spoken file chooser: the user types a name into a line-editor field, or presses Up or
// Down to open a spoken list of the matching files below the field.
#include <string>
#include <vector>

namespace speech {

// Asks for a file in a field at the cursor; Up or Down opens the list of the files that match
// the typed text (or mask when nothing or only a folder was typed), using at most list_height
// rows from the cursor row down. The result is a file-system path (the platform's bytes): the
// typed text, a chosen file, the typed folder alone when the list was left with Esc or found
// nothing, or empty after Esc in the field.
void ChooseFile(int list_height, const std::string& mask, std::string& result);

// The list of the files that match mask (Windows-1252; a folder part, then patterns separated
// by '|') in the area left, top .. right, bottom (1-based). Returns the chosen file's name (with
// its folder's path unless it is the current folder), "@TAB@" when the user left with Tab, or
// empty. The area is restored afterwards.
std::string ShowFileList(int left, int top, int right, int bottom, const std::string& mask);

// One entry of the list.
struct TMySearchRec {
  std::string Name;       // the name on disk (the platform's bytes)
  std::string LongName;   // the name as shown and spoken (Windows-1252)
  std::string ShortName;  // an 8.3 form of the name, spelled on Left
  bool Marked = false;
};

// The form in which names are compared: a to z upper-cased, accented letters folded to their
// base letter, other characters from 128 up to 254; for sorting, a leading run of digits is
// padded with zeros to 15 digits so that numbers sort by value.
std::string ComparisonForm(const std::string& name, bool for_sorting);

// The entries of folder (the platform's bytes) matching the '|'-separated patterns, unsorted;
// a single vowel stands for the vowel with any accent.
std::vector<TMySearchRec> BuildFileList(const std::string& folder, const std::string& patterns);
void SortFileList(std::vector<TMySearchRec>& list);

// Index of the first entry after `after` whose name begins with (or, with containing, holds)
// the text, compared in comparison form; -1 when none.
int SearchFileList(const std::vector<TMySearchRec>& list, int after, const std::string& text,
                   bool containing);

// Windows-style wildcard match ('*', '?'), letter case and accents' case ignored.
bool MatchesPattern(const std::string& pattern, const std::string& name);

}  // namespace speech
