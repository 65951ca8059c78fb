#pragma once
// The user's Speech Dispatcher, reached through libspeechd: one connection, texts queued as text
// messages, and the daemon's notifications for them handed to the event loop.
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class TSpeechdEvent { kBegin, kEnd, kCancel, kPause, kResume };

struct TSpeechdVoice {
  std::string Name;      // what selects it
  std::string Language;  // e.g. "pt-BR"
};

// Connects to $SPEECHD_ADDRESS, else the user's own socket. A daemon that is not running is not
// started: that takes seconds, and the built-in voice speaks at once. events receives each
// notification about a message on the event loop. False when the daemon cannot be reached.
bool SpeechdConnect(std::function<void(int message, TSpeechdEvent event)> events);
// Closes the connection; notifications still on their way are dropped.
void SpeechdDisconnect();
bool SpeechdConnected();
// Whether libspeechd and every function used from it were found, and the file name it is loaded
// by (its SONAME).
bool SpeechdLibraryLoaded();
const char* SpeechdLibraryFile();
// The voices of the connection's current output module, in the module's order.
std::vector<TSpeechdVoice> SpeechdVoices();
bool SpeechdSelectVoice(const std::string& name);
// Rate and pitch from -100 to 100; the daemon refuses other values.
bool SpeechdSetRate(int rate);
bool SpeechdSetPitch(int pitch);
// Queues a UTF-8 text message; its message id, or -1 when the daemon refused it.
int SpeechdSay(const std::string& utf8_text);
// Cancels the connection's message being spoken and all it has queued.
bool SpeechdCancel();

}  // namespace platform
