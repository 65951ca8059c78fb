#pragma once
// How the console looks: the display settings read from section "VIDEO" of the settings file
// when the console is created (the low-vision settings are the magnifier's, console/magnifier.h).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace console {

struct TDisplaySettings {
  // Font settings are read for completeness; a terminal chooses its own font.
  std::string FontFace = "Lucida Console";
  int FontHeight = 28;
  int FontWidth = 13;
  int FontWeight = 0;
  std::array<std::uint8_t, 16> ColorMap = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  bool ColorsFixed = false;
  bool LegacyCursor = true;
  bool ScrollByCopy = false;
  std::uint8_t DefaultAttribute = 0x0F;
  bool ShowMaximized = true;
  int BrailleKeyboardMode = 0;
};

TDisplaySettings ReadDisplaySettings();

// A decimal number of a display setting (blanks around it allowed); nothing when the text is not
// one. More than nine digits count as no number, so an over-long colour entry ends the list
// instead of clamping.
std::optional<long> SettingNumber(std::string_view text);

}  // namespace console
