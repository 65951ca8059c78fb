// The battery state, from a power-supply tree laid out the way the kernel shows it.
#include "speech/battery.h"

#include <fstream>
#include <map>

#include "../support/scoped_env.h"
#include "editor_fixture.h"
#include "speech/editor.h"

namespace editor_test {
namespace {

using Heard = std::vector<std::string>;
// A supply's folder name and its attribute files.
using Supplies = std::map<std::string, std::map<std::string, std::string>>;

// Each case gets a fresh tree through LayOut and reads its own share of the one capture log
// through NewSounds, so many cases can run in a single test.
class BatteryTest : public EditorTest {
 protected:
  void LayOut(const Supplies& supplies) {
    // The counter gives sys1, sys2 and so on, so supplies laid out for an earlier case can't leak
    // into the next.
    const fs::path root = dir_ / ("sys" + std::to_string(++trees_));
    fs::create_directories(root / "class" / "power_supply");
    for (const auto& [name, attributes] : supplies) {
      fs::create_directories(root / "class" / "power_supply" / name);
      for (const auto& [attribute, value] : attributes)
        std::ofstream(root / "class" / "power_supply" / name / attribute) << value << "\n";
    }
    ::setenv("AUDIRA_SYSFS", root.c_str(), 1);
  }

  // What was heard since the last call, without the blank that closes every spoken text.
  Heard NewSounds() {
    const Heard heard = Sounds();
    Heard fresh;
    for (std::size_t i = seen_; i < heard.size(); ++i) {
      // "synth " is six characters long, so the search for a non-blank starts at 6: "synth casa "
      // stays, "synth  " is dropped.
      const bool closing_blank =
          heard[i].starts_with("synth ") && heard[i].find_first_not_of(' ', 6) == std::string::npos;
      if (!closing_blank) fresh.push_back(heard[i]);
    }
    // Counts the raw log, dropped blanks included, because seen_ is an index into Sounds() and not
    // into the filtered list.
    seen_ = heard.size();
    return fresh;
  }

 private:
  test_support::SavedEnvironment environment_{"AUDIRA_SYSFS"};
  int trees_ = 0;
  std::size_t seen_ = 0;
};

TEST_F(BatteryTest, ChargeAndMainsAsTheKernelReportsThem) {
  const std::map<std::string, std::string> mains_on = {{"type", "Mains"}, {"online", "1"}};
  const std::map<std::string, std::string> mains_off = {{"type", "Mains"}, {"online", "0"}};
  const struct {
    const char* name;
    Supplies supplies;
    // With two batteries the charges are summed before dividing: (40000000 + 2000000) / (50000000
    // + 20000000) is 60%. Averaging the two capacity values, 80 and 10, would give 45. "_SEMENER"
    // is expected where mains is offline or, with no mains supply, where the battery is
    // discharging.
    Heard heard;
  } cases[] = {
      {"a desktop: no battery, on mains; an empty slot and a mouse's battery do not count",
       {{"AC", mains_on},
        {"BAT1", {{"type", "Battery"}, {"present", "0"}}},
        {"hidpp_battery_0", {{"type", "Battery"}, {"scope", "Device"}, {"capacity", "90"}}}},
       {"_SEMBAT"}},
      {"one battery at 55% on mains",
       {{"AC", mains_on}, {"BAT0", {{"type", "Battery"}, {"capacity", "55"}, {"status", "Charging"}}}},
       {"number 55", "_37"}},
      {"two batteries: what is left of both over what both hold",
       {{"ADP1", mains_on},
        {"BAT0", {{"type", "Battery"}, {"energy_now", "40000000"}, {"energy_full", "50000000"}, {"capacity", "80"}}},
        {"BAT1", {{"type", "Battery"}, {"energy_now", "2000000"}, {"energy_full", "20000000"}, {"capacity", "10"}}}},
       {"number 60", "_37"}},
      {"mains off",
       {{"AC", mains_off}, {"BAT0", {{"type", "Battery"}, {"capacity", "55"}, {"status", "Discharging"}}}},
       {"number 55", "_37", "_SEMENER"}},
      {"no mains supply shown: a discharging battery tells",
       {{"BAT0", {{"type", "Battery"}, {"capacity", "7"}, {"status", "Discharging"}}}},
       {"number 7", "_37", "_SEMENER"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LayOut(c.supplies);
    speech::SpeakBatteryStatus();
    EXPECT_EQ(NewSounds(), c.heard);
  }
}

TEST_F(BatteryTest, CtrlF11InAFieldTellsTheBatteryState) {
  // An offline mains supply and no battery folder, so both prompts are due.
  LayOut({{"AC", {{"type", "Mains"}, {"online", "0"}}}});
  std::string text = "nome";
  Type({Ext(kCtrlF11), Code(13)});
  // Ctrl+F11 must leave the editor running: the value returned is 13, from the Enter that follows.
  EXPECT_EQ(speech::EditField(text, 1, 12, 20, 40), 13);
  EXPECT_EQ(NewSounds(), (Heard{"_SEMBAT", "_SEMENER"}));
}

}  // namespace
}  // namespace editor_test
