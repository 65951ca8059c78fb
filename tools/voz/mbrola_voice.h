#pragma once
// The own engine's diphone voice "br4": one unit for every pair of the phoneme inventory
// (data/tts/phonemes.md), cut from eSpeak NG's Brazilian Portuguese voice speaking logatomes at a
// level pitch, with pitch marks, written in the layout of platform/mbrola/voice_format.h; and the
// engine's diphone list portug.dfn, written from the units the voice holds.
#include <string>
#include <vector>

namespace voz {

// The phoneme names of the inventory, silence "_" last.
std::vector<std::string> VoicePhonemes();
// Writes folder/br4 and folder/portug.dfn; false (a message on stderr) on failure.
bool BuildMbrolaVoice(const std::string& folder);

}  // namespace voz
