#pragma once
// Letting events flow: every wait of the program handles terminal input, finished sound blocks
// and wake-ups on the event loop while it waits, so keys queue and sounds go on meanwhile.
#include <cstdint>

namespace console {

// Sleeps milliseconds while still handling events, then pumps.
void Pause(std::uint16_t milliseconds);
// Handles everything that is ready without waiting.
void PumpMessages();
// Waits until at least one event was handled (the blocking wait of GetKey and others);
// timeout_ms < 0 waits without limit. Returns false on timeout.
bool WaitMessage(int timeout_ms = -1);

}  // namespace console
