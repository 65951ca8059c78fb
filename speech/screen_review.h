#pragma once
// Screen review: exploring by ear everything the 80 x 25 screen shows, not only the field being
// edited. A review cursor moves over the screen; keys read characters, words, fields, lines,
// parts of lines and the whole screen, search for a text, jump to a row and column and copy the
// screen to the clipboard. The screen itself is never changed.

namespace speech {

// Runs the review's own key loop until Esc, then puts the console cursor back where it was.
// Called from the line editor (Ctrl+Alt+F9, or Alt+F9 where the system keeps Ctrl+Alt+F9).
void ScreenReview();

}  // namespace speech
