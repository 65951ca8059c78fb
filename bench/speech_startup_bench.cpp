// One speech start-up as the program does it: module start, SpeechStart (settings, tuning, the
// diphone database index, rules and exceptions), SpeechStop. Settings come from $AUDIRA_CONFIG.
#include "console/console.h"
#include "speech/startup.h"

int main() {
  console::SelectConsoleBackEnd(console::TConsoleBackEnd::kHeadless);
  speech::SpeechModuleStart();
  speech::SpeechStart(0, "");
  speech::SpeechStop();
  return 0;
}
