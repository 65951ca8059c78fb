#pragma once
// The user's Braille display, reached through the BRLTTY daemon (BrlAPI): the program shows one
// line of text there while it runs and gives the display back at the end.
//
// All talk with the daemon happens on a helper thread, so that showing a line never waits for
// it: a line handed over replaces one not yet sent. The library is loaded at run time; without
// it, or without a reachable daemon, nothing is shown and nothing is reported. A failed or lost
// connection is tried again once per retry interval; the newest line is shown once it is made.
#include <chrono>
#include <string>

namespace platform {

// Starts the helper (once; later calls do nothing until StopBrlttyDisplay). The daemon is
// found as BrlAPI clients find it (BRLAPI_HOST, BRLAPI_AUTH, else the local daemon).
void StartBrlttyDisplay(std::chrono::milliseconds retry_interval);

// Shows a line of UTF-8 text with the cursor on its cursor_column-th character (1-based;
// 0: no cursor). A display narrower than the line shows the part that holds the cursor.
void ShowOnBrlttyDisplay(const std::string& utf8_text, int cursor_column);

// Gives the display back and closes the connection. Waits at most max_wait for a daemon that
// does not answer, and then leaves the helper behind.
void StopBrlttyDisplay(std::chrono::milliseconds max_wait = std::chrono::milliseconds(500));

}  // namespace platform
