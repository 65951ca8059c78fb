#pragma once
// The system voices behind the engine dispatcher: eSpeak NG for kinds 5 and 54, Speech Dispatcher
// for kind 4, playing through the sound device.

namespace engines {

// Fills the dispatcher's slots 5, 54 and 4 that are still empty (an adapter installed before,
// such as a test's, stays).
void InstallSystemVoices();

}  // namespace engines
