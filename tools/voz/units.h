#pragma once
// The built-in voice's database: one unit per syllable the transcription rules can make and one
// per lone consonant, cut out of eSpeak NG renderings, written as DIFONES2.IND / DIFONES2.DIF.
#include <cstddef>
#include <string>
#include <vector>

#include "tools/voz/speaker.h"

namespace voz {

struct TUnit {
  std::string name;     // as the player looks it up ("$KA", "$TRAT", "$PAYT" ...)
  std::string carrier;  // eSpeak mnemonics of the rendering the unit is cut from
  std::size_t before;   // phonemes of the carrier before the unit
  std::size_t after;    // and after it
  TVoicing voicing;
};

// Every unit of the database, in index order.
std::vector<TUnit> UnitInventory();
// The unit's samples: from its first phoneme to the end of its sound (the silence of a
// following closure left out), starting and ending at a rising zero crossing, faded.
TSound CutUnit(const TSpeech& rendering, const TUnit& unit);
// Renders and cuts every unit and writes folder/DIFONES2.IND and .DIF; false on failure
// (a message on stderr).
bool BuildDiphoneDatabase(const std::string& folder);

}  // namespace voz
