#pragma once
// Six-key Braille entry: the letter keys F D S J K L (dots 1 to 6) and the space bar pressed
// together like the keys of a Braille writer give one character when the last of them is
// released. Mode 2 adds the Portuguese capital and number signs. Mode changes sound tones
// through functions the speech layer installs.
#include <functional>
#include <optional>

#include "console/key_codes.h"

namespace console {

// 0 off, 1 plain six-key entry, 2 with the capital and number signs; above 2 counts as 1.
void SetBrailleKeyboardMode(int mode);
int BrailleKeyboardMode();
// True while six-key entry can work: the terminal reports key releases.
bool ChordEntryAvailable();
// Called when the back end learns whether key releases are reported.
void SetChordEntryAvailable(bool available);
// The back end is told of mode changes (it asks the terminal for key releases only while
// six-key entry is on).
void SetBrailleModeObserver(std::function<void(int mode)> observer);

// Tone output used by SetBrailleKeyboardMode (a looped square wave of the given frequency).
// The speech layer installs its StartTone and StopTone here; without them the tones are
// silent and only the pauses remain.
void SetToneFunctions(std::function<void(int frequency)> start_tone, std::function<void()> stop_tone);
void StartTone(int frequency);
void StopTone();

// ---- the key handler's side ------------------------------------------------------------------

// Six-key entry is on and can work: the space bar and the letter keys belong to chords.
bool BrailleEntryActive();
// A key pressed without Ctrl: true when it is a chord key, which is now part of the chord.
bool PressChordKey(int virtual_key);
// A key released: the character of the chord it completes, if that gives one.
std::optional<unsigned char> ReleaseChordKey(int virtual_key, TKeyModifiers modifiers);
// Clears the chord state, the mode and what is known of key releases (a fresh console).
void ResetBrailleEntry();

}  // namespace console
