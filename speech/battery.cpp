/*
 * Both announcements come from a single power reading, so they agree with each other, and the
 * mains prompt can follow either battery message.
 */
#include "speech/battery.h"

#include <string>

#include "platform/power_supply.h"
#include "speech/speak.h"
#include "speech/speak_sounds.h"

namespace speech {

void SpeakBatteryStatus() {
  const platform::TPowerStatus status = platform::ReadPowerStatus();
  if (!status.HasBattery) PlayPrompt("_SEMBAT");
  else SpeakText(std::to_string(status.ChargePercent) + "%");
  if (status.Mains == platform::TPowerStatus::kOffLine) PlayPrompt("_SEMENER");
}

}  // namespace speech
