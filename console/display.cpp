/*
 * Turns setting texts into one TDisplaySettings, reading section "VIDEO" and the Braille mode from
 * "BRAILLE". Switches are judged by their first letter, numbers go through SettingNumber, and a
 * text that cannot be read falls back to a fixed value instead of failing. No state is kept here
 * between calls.
 */
#include "console/display.h"

#include "console/settings.h"
#include "platform/strings.h"

namespace console {

namespace {

constexpr std::string_view kVideo = "VIDEO";

// Work area assumed for the font size defaults: a terminal has no pixel size to offer.
constexpr int kWorkAreaWidth = 1024;
constexpr int kWorkAreaHeight = 734;

long NumberOrZero(std::string_view text) { return SettingNumber(text).value_or(0); }

// The null character for an empty text matches neither 'S' nor 'N', so each switch then falls to
// the side its comparison leaves.
char FirstUpper(const std::string& value) {
  return value.empty() ? '\0' : platform::AsciiUpper(value[0]);
}

std::string Video(std::string_view key, std::string_view default_value) {
  return ReadDirectSetting(kVideo, key, default_value);
}

// Stops at the first bad or negative entry and leaves the rest of the map as it was: "4,2,x,9"
// changes colours 0 and 1 only.
void ReadColorMap(const std::string& list, std::array<std::uint8_t, 16>& map) {
  size_t start = 0;
  for (int colour = 0; colour < 16 && start <= list.size(); ++colour) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    std::optional<long> entry = SettingNumber(std::string_view(list).substr(start, comma - start));
    if (!entry || *entry < 0) return;
    // Palette indices above 15 show black; keep them so.
    map[colour] = static_cast<std::uint8_t>(*entry > 255 ? 255 : *entry);
    // After the last entry this is size + 1, which ends the loop before substr could throw.
    start = comma + 1;
  }
}

}  // namespace

std::optional<long> SettingNumber(std::string_view text) {
  text = platform::Trim(text, platform::kWhiteSpace);
  const bool signed_text = !text.empty() && (text.front() == '+' || text.front() == '-');
  // The sign is not counted but leading zeros are. Nine digits fit even a 32-bit long.
  if (text.size() - (signed_text ? 1 : 0) > 9) return std::nullopt;
  return platform::ParseWholeNumber<long>(text);
}

TDisplaySettings ReadDisplaySettings() {
  TDisplaySettings settings;
  ReadColorMap(Video("TABCORES", "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15"), settings.ColorMap);
  settings.ColorsFixed = FirstUpper(Video("CORESFIXAS", "N")) == 'S';
  // On unless the text starts with N, whereas the switches around it are off unless it starts with
  // S.
  settings.LegacyCursor = FirstUpper(Video("CURSORLEGADO", "S")) != 'N';
  settings.ScrollByCopy = FirstUpper(Video("LENTO", "N")) == 'S';

  std::string background = Video("CORFUNDO", "0");
  std::string foreground = Video("CORLETRA", "15");
  long back_colour = background.empty() ? 0 : NumberOrZero(background);
  // An empty text gives 7, not the 15 passed as the default above.
  long text_colour = foreground.empty() ? 7 : NumberOrZero(foreground);
  // Background in the high four bits, letters in the low four: 1 and 14 give 16 | 14 = 30.
  settings.DefaultAttribute = static_cast<std::uint8_t>((back_colour * 16) | text_colour);

  std::string braille_mode = ReadDirectSetting("BRAILLE", "MODO", "0");
  // The low two bits of a digit's character code are used: '0' is 48 and gives 0, '3' is 51 and
  // gives 3. The result stays within 0 to 3.
  settings.BrailleKeyboardMode = braille_mode.empty() ? 0 : static_cast<unsigned char>(braille_mode[0]) & 3;

  settings.FontFace = Video("FONTE", "Lucida Console");
  std::string width = Video("LARGURALETRA", "");
  std::string height = Video("ALTURALETRA", "");
  // Multiplying before dividing keeps the whole-number result: 1024 * 13 / 1024 is 13.
  settings.FontWidth = width.empty() ? kWorkAreaWidth * 13 / 1024 : static_cast<int>(NumberOrZero(width));
  settings.FontHeight = height.empty() ? kWorkAreaHeight * 28 / 734 : static_cast<int>(NumberOrZero(height));
  // The console font keeps the system's default weight; "PESOLETRA" is not applied.
  settings.FontWeight = 0;
  std::string corner = Video("CANTOTELA", "SIM");
  settings.ShowMaximized = FirstUpper(corner) == 'S';
  return settings;
}

}  // namespace console
