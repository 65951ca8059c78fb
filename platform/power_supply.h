#pragma once
// The state of the computer's batteries and mains power, read from the kernel's power-supply
// class (/sys/class/power_supply; $AUDIRA_SYSFS takes the place of "/sys", for tests).
namespace platform {

// Shaped like the system power status the speech services expect: flags and a percentage.
struct TPowerStatus {
  static constexpr int kOffLine = 0, kOnLine = 1, kUnknown = 255;
  // kOffLine, kOnLine or kUnknown (no supply tells, and no battery is charging or discharging).
  int Mains = kUnknown;
  bool HasBattery = false;
  // The charge of all system batteries together, 0 to 100; kUnknown when a battery does not tell.
  int ChargePercent = kUnknown;
};

TPowerStatus ReadPowerStatus();

}  // namespace platform
