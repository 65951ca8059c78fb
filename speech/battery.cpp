/*
 * Reads the power status once and voices it; battery and mains are tested separately, so a
 * computer lacking both gets both prompts.
 */
#include "speech/battery.h"

#include <string>

#include "platform/power_supply.h"
#include "speech/speak.h"
#include "speech/speak_sounds.h"

namespace speech {

void SpeakBatteryStatus() {
  const platform::TPowerStatus status = platform::ReadPowerStatus();
  if (!status.has_battery) PlayPrompt("_SEMBAT");
  else SpeakText(std::to_string(status.charge_percent) + "%");
  if (status.mains == platform::TPowerStatus::kOffLine) PlayPrompt("_SEMENER");
}

}  // namespace speech
