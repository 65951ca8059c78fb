// Batteries and mains power from /sys/class/power_supply: one folder per supply, whose small
// text files ("type", "online", "capacity", "energy_now" ...) each hold one value.
#include "platform/power_supply.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/read_file.h"
#include "platform/strings.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

std::string Attribute(const fs::path& supply, const char* name) {
  std::string value;
  if (!ReadWholeFile((supply / name).string(), value)) return "";
  return std::string(Trim(value, kWhiteSpace));
}

std::optional<long long> NumberAttribute(const fs::path& supply, const char* name) {
  return ParseWholeNumber<long long>(Attribute(supply, name));
}

struct TBattery {
  // What is left and what a full charge holds, in energy (µWh) or in charge (µAh).
  std::optional<long long> energy_now, energy_full, charge_now, charge_full;
  std::optional<long long> capacity;  // percent
  std::string status;                 // "Charging", "Discharging", "Full", "Not charging" ...
};

TBattery ReadBattery(const fs::path& supply) {
  return {NumberAttribute(supply, "energy_now"), NumberAttribute(supply, "energy_full"),
          NumberAttribute(supply, "charge_now"), NumberAttribute(supply, "charge_full"),
          NumberAttribute(supply, "capacity"),   Attribute(supply, "status")};
}

// The charge of the batteries together: what is left of all of them over what all of them hold,
// in the one unit every battery reports; the mean of their percentages when they share none.
int TotalChargePercent(const std::vector<TBattery>& batteries) {
  using Member = std::optional<long long> TBattery::*;
  auto share = [&](Member now, Member full) -> std::optional<double> {
    long long left = 0, whole = 0;
    for (const TBattery& battery : batteries) {
      if (!(battery.*now) || !(battery.*full) || *(battery.*full) <= 0) return std::nullopt;
      left += *(battery.*now);
      whole += *(battery.*full);
    }
    return 100.0 * static_cast<double>(left) / static_cast<double>(whole);
  };
  std::optional<double> percent = share(&TBattery::energy_now, &TBattery::energy_full);
  if (!percent) percent = share(&TBattery::charge_now, &TBattery::charge_full);
  if (!percent) {
    double sum = 0;
    for (const TBattery& battery : batteries) {
      if (!battery.capacity) return TPowerStatus::kUnknown;
      sum += static_cast<double>(*battery.capacity);
    }
    percent = sum / static_cast<double>(batteries.size());
  }
  return static_cast<int>(std::lround(std::clamp(*percent, 0.0, 100.0)));
}

// Without a supply that says whether it is on line, a battery that charges or discharges tells.
int MainsFromBatteries(const std::vector<TBattery>& batteries) {
  for (const TBattery& battery : batteries) {
    if (battery.status == "Discharging") return TPowerStatus::kOffLine;
    if (battery.status == "Charging" || battery.status == "Full" || battery.status == "Not charging")
      return TPowerStatus::kOnLine;
  }
  return TPowerStatus::kUnknown;
}

}  // namespace

TPowerStatus ReadPowerStatus() {
  const char* root = std::getenv("AUDIRA_SYSFS");
  const fs::path folder = fs::path(root && *root ? root : "/sys") / "class" / "power_supply";
  std::vector<TBattery> batteries;
  bool mains_known = false, mains_on_line = false;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const fs::path& supply = entry.path();
    // Batteries of a mouse, a keyboard or headphones do not power the computer.
    if (Attribute(supply, "scope") == "Device") continue;
    if (Attribute(supply, "type") == "Battery") {
      if (Attribute(supply, "present") != "0") batteries.push_back(ReadBattery(supply));
    } else if (std::optional<long long> online = NumberAttribute(supply, "online")) {
      mains_known = true;
      mains_on_line = mains_on_line || *online > 0;
    }
  }
  TPowerStatus status;
  status.HasBattery = !batteries.empty();
  if (status.HasBattery) status.ChargePercent = TotalChargePercent(batteries);
  if (mains_known) status.Mains = mains_on_line ? TPowerStatus::kOnLine : TPowerStatus::kOffLine;
  else status.Mains = MainsFromBatteries(batteries);
  return status;
}

}  // namespace platform
