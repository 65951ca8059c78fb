/*
 * Waits by running the platform event loop, either up to a deadline or until nothing is ready.
 */
#include "console/message_pump.h"

#include <chrono>

#include "platform/event_loop.h"

namespace console {

namespace {

// Bounds one pump, so a steady flow of events cannot hold the caller.
constexpr int kMaxPumpRounds = 64;

}  // namespace

void Pause(std::uint16_t milliseconds) {
  auto deadline = platform::Clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    auto now = platform::Clock::now();
    if (now >= deadline) break;
    // Rounded up: a remainder under 1 ms would otherwise become 0 and spin.
    platform::HandleEvents(static_cast<int>(
        std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count()));
  }
  PumpMessages();
}

void PumpMessages() {
  for (int round = 0; round < kMaxPumpRounds && platform::HandleEvents(0); ++round) {
  }
}

bool WaitMessage(int timeout_ms) { return platform::HandleEvents(timeout_ms); }

}  // namespace console
