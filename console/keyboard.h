#pragma once
// Reading keys: GetKey takes one code of the key queue (console/key_queue.h), waiting in the
// event loop while the queue is empty.
#include "console/key_queue.h"

namespace console {

bool KeyWaiting();
// Blocks in the event loop until a code is queued, then takes it. When no key can ever come
// (plain stream at end of input) it returns keys::Esc instead of waiting forever.
unsigned char GetKey();
// True when the code GetKey returned last came because no key can come any more.
bool KeyInputRanOut();
// Keys without a character come as 0 and then their code (ext::). Given a code GetKey
// returned: when it is 0, takes the second code into key and returns true; otherwise leaves
// key alone and returns false.
bool ReadExtendedCode(unsigned char& key);

}  // namespace console
