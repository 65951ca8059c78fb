#pragma once
// Which voice reads the talking book: the engine the settings select (eSpeak NG for kinds 5 and
// 54, with their voice and rate; the own engine for kind 3, with rate and pitch); otherwise eSpeak NG's
// Brazilian Portuguese voice, or the own engine when eSpeak NG cannot start. Speech Dispatcher
// (kind 4) cannot hand its audio over, so it is replaced in the same way.
#include <memory>
#include <string>

#include "talking/book_voice.h"

namespace talking {

struct TVoiceChoice {
  std::unique_ptr<TBookVoice> Voice;  // none when no voice could start
  bool Replaced = false;              // the settings' engine could not read the book
};

// From the settings of sections "TRADUTOR" and "SERVFALA". Opening a voice that also speaks to
// the user (eSpeak NG, the own engine) takes it from the interface until the voice is released.
TVoiceChoice ChooseBookVoice();

}  // namespace talking
