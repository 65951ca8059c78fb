#pragma once
// Console input: the terminal's bytes (or a script's lines) decoded into key, mouse and focus
// events for the key queue, the waits for keys, and the signals that end the program.
#include <string_view>

namespace console {

// Feeds bytes as if they had been typed on the terminal (headless and tests): they go
// through the same decoding as terminal input into the open console's key queue.
void InjectKeyBytes(std::string_view bytes);

// ---- used by the console and GetKey ---------------------------------------------------------

// Starts reading the terminal's bytes (none in the headless console) with fresh decoding
// state, and watches the signals that end the program or resize the terminal.
void StartInput();
// Stops reading input and watching signals (the console closes).
void StopInput();
// Waits for input that may give a key; false when none can ever come (end of input).
bool WaitForKeyInput();
// What GetKey returns when no key can come: Esc. After many of those in a row without any
// other input the program ends (a script's input ran out).
unsigned char KeyInputExhausted();

}  // namespace console
