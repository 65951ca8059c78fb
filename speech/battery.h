#pragma once
// The battery charge and a missing mains supply, told to the user.
namespace speech {

// Speaks the charge of the batteries as a percentage ("_SEMBAT" when the computer has none),
// then plays "_SEMENER" when the computer runs without mains power.
void SpeakBatteryStatus();

}  // namespace speech
