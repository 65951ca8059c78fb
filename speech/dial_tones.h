#pragma once
// A text of digits played as the tones of a telephone keypad.
#include <string_view>

namespace speech {

// Plays the recorded keypad tone of each digit, '#' and '*' of the text, one after the other;
// ',' is a pause of one second and every other character is skipped.
void PlayDialTones(std::string_view text);

}  // namespace speech
