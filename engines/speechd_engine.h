#pragma once
// The Speech Dispatcher voices (engine kind 4): the user's own daemon speaks, with the voices of
// its current output module as the engine modes (numbered from 1, Brazilian Portuguese first).
// Texts go to it as text messages; its notifications, handed over on the event loop, keep count
// of the texts not yet begun and tell whether audio is playing.
#include <functional>
#include <set>
#include <string>

#include "engines/dispatcher.h"
#include "platform/speechd_client.h"

namespace engines {

class TSpeechdEngine final : public TEngineAdapter {
 public:
  // stop_on_key: the wave output's switch for dropping texts while a key is waiting.
  explicit TSpeechdEngine(std::function<bool()> stop_on_key);
  // Voice 0 and below select the first mode, a number above the count the last. Rate and pitch
  // are the daemon's own (-100 to 100); 0 leaves the user's setting. False when the daemon cannot
  // be reached, has no voice, or an output file is named (the daemon plays to its own output).
  bool Open(int voice, int rate, int pitch, const std::string& output_file) override;
  // Trimmed of blanks and control characters; nothing when empty; a lone digit gets a '.'.
  // Dropped while a key is waiting.
  void Speak(const std::string& text) override;
  // Strict: a text the daemon has not begun yet; not strict: that, or audio still playing.
  bool IsBusy(bool strict) override;
  // Cancels what is spoken and queued.
  void Stop() override;
  // Closes the connection at once.
  void Close() override;

 private:
  void Notified(int message, platform::TSpeechdEvent event);
  void Forget();

  std::function<bool()> stop_on_key_;
  int PendingTexts = 0;  // texts handed over and not begun
  bool AudioPlaying = false;
  std::set<int> not_begun_;
  std::set<int> unfinished_;  // begun or not, neither ended nor cancelled
};

}  // namespace engines
