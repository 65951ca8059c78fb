/*
 * Defines the shared speech state with the values it holds until start-up reads the settings:
 * level 3, no engine open.
 */
#include "speech/state.h"

namespace speech {

bool EchoTyping = false;
bool SpeakEverything = false;
bool ShortClicks = false;
std::array<std::uint8_t, platform::WaveHeaderSize + 256> ClickSound{};
bool EngineActive = false;
std::string MissingEngine;
bool EngineTextPending = true;
bool StopRequested = false;
int SpeedLevel = 3;
std::string PromptFolder;
int PeriodPause = 250, CommaPause = 150, ColonPause = 200;

}  // namespace speech
