#pragma once
// The built-in voice's database: every unit name the transcription rules can make the player
// look for, cut out of eSpeak NG renderings, written as DIFONES2.IND / DIFONES2.DIF.
#include <string>
#include <vector>

namespace voz {

struct TUnit {
  std::string name;      // as the player looks it up ("$KA", "$OCIRC", "$AWTIL" ...)
  std::string phonemes;  // eSpeak mnemonics of the unit
  std::string carrier;   // the whole rendering the unit is cut from
};

// Every unit of the database, in index order.
std::vector<TUnit> UnitInventory();
// Renders and cuts every unit and writes folder/DIFONES2.IND and .DIF; false on failure
// (a message on stderr).
bool BuildDiphoneDatabase(const std::string& folder);

}  // namespace voz
