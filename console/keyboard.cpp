// GetKey and its wait: the key queue when it holds a code, else the event loop until input
// queues one or none can come.
#include "console/keyboard.h"

#include "console/console_input.h"
#include "console/message_pump.h"
#include "console/screen_output.h"

namespace console {

namespace {

bool g_key_input_ran_out = false;

}  // namespace

bool KeyWaiting() {
  PumpMessages();
  return QueuedKeyCount() > 0;
}

unsigned char GetKey() {
  g_key_input_ran_out = false;
  if (QueuedKeyCount() == 0) {
    BeginKeyWait();
    while (!KeyWaiting()) {
      if (!WaitForKeyInput()) {
        EndKeyWait();
        g_key_input_ran_out = true;
        return KeyInputExhausted();
      }
    }
    EndKeyWait();
  }
  return *TakeQueuedKey();
}

bool KeyInputRanOut() { return g_key_input_ran_out; }

// May block in GetKey for the second code, and the modifiers then reported are those of that code.
bool ReadExtendedCode(unsigned char& key) {
  if (key != 0) return false;
  key = GetKey();
  return true;
}

}  // namespace console
