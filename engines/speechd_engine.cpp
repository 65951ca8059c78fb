/*
 * Speaks through Speech Dispatcher and works out whether it is busy from the daemon's
 * notifications. Speak enters each message number in two sets. Notified takes it out of the first
 * when it begins and out of the second when it ends or is cancelled, keeping the count and flag
 * that IsBusy reads. Stop and Close wipe these records, so a late notification for an older
 * message finds no entry and is ignored.
 */
#include "engines/speechd_engine.h"

#include <algorithm>
#include <vector>

#include "console/console.h"
#include "console/keyboard.h"
#include "console/message_pump.h"
#include "engines/voice_order.h"
#include "platform/audio.h"
#include "platform/cp1252.h"
#include "platform/strings.h"

namespace engines {
namespace {

// Between two texts while the previous one has not begun.
constexpr int kHandOverPauseMs = 20;

}  // namespace

TSpeechdEngine::TSpeechdEngine(std::function<bool()> stop_on_key) : stop_on_key_(std::move(stop_on_key)) {}

bool TSpeechdEngine::Open(int voice, int rate, int pitch, const std::string& output_file) {
  Close();
  if (!output_file.empty()) return false;
  if (!platform::SpeechdConnect([this](int message, platform::TSpeechdEvent event) { Notified(message, event); }))
    return false;
  std::vector<platform::TSpeechdVoice> voices = platform::SpeechdVoices();
  OrderPortugueseFirst(voices, [](const platform::TSpeechdVoice& mode) { return mode.Language; });
  int count = static_cast<int>(voices.size());
  // Count is tested first because std::clamp needs a lower bound not above the upper one. With 5
  // voices, number 0 gives index 0 and number 9 gives index 4.
  if (count == 0 || !platform::SpeechdSelectVoice(voices[std::clamp(voice, 1, count) - 1].Name)) {
    platform::SpeechdDisconnect();
    return false;
  }
  // A value the daemon refuses leaves the user's setting.
  if (rate != 0) platform::SpeechdSetRate(rate);
  if (pitch != 0) platform::SpeechdSetPitch(pitch);
  return true;
}

void TSpeechdEngine::Speak(const std::string& original) {
  std::string text(platform::Trim(original, platform::kControlsAndBlank));
  if (text.empty()) return;
  if (text.size() == 1 && text[0] >= '0' && text[0] <= '9') text += '.';
  if (!platform::SpeechdConnected()) return;
  if (stop_on_key_() && console::KeyWaiting()) return;
  if (PendingTexts > 0) console::Pause(kHandOverPauseMs);
  int message = platform::SpeechdSay(platform::Cp1252ToUtf8(text));
  // One refused text also cancels and forgets those handed over before it.
  if (message < 0) {
    Stop();
    return;
  }
  platform::AudioNote("engine " + text);
  ++PendingTexts;
  // Notified drops numbers it does not know, so the message must be entered in both sets.
  not_begun_.insert(message);
  unfinished_.insert(message);
}

void TSpeechdEngine::Notified(int message, platform::TSpeechdEvent event) {
  if (!unfinished_.count(message)) return;
  switch (event) {
    case platform::TSpeechdEvent::kBegin:
      // The erase succeeds once per message, so a repeated begin does not count down twice.
      if (not_begun_.erase(message) && PendingTexts > 0) --PendingTexts;
      AudioPlaying = true;
      break;
    case platform::TSpeechdEvent::kEnd:
    case platform::TSpeechdEvent::kCancel:
      // A text cancelled before it began still has to leave the count here; one that had begun
      // left it at kBegin.
      if (not_begun_.erase(message) && PendingTexts > 0) --PendingTexts;
      unfinished_.erase(message);
      AudioPlaying = false;
      break;
    case platform::TSpeechdEvent::kPause:
      AudioPlaying = false;
      break;
    case platform::TSpeechdEvent::kResume:
      AudioPlaying = true;
      break;
  }
}

bool TSpeechdEngine::IsBusy(bool strict) {
  return strict ? PendingTexts > 0 : PendingTexts > 0 || AudioPlaying;
}

void TSpeechdEngine::Stop() {
  if (platform::SpeechdConnected() && !unfinished_.empty()) platform::SpeechdCancel();
  Forget();
}

void TSpeechdEngine::Close() {
  platform::SpeechdDisconnect();
  Forget();
}

void TSpeechdEngine::Forget() {
  // PendingTexts mirrors the size of not_begun_, so they must be cleared together.
  PendingTexts = 0;
  AudioPlaying = false;
  not_begun_.clear();
  unfinished_.clear();
}

}  // namespace engines
