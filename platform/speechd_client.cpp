// libspeechd calls the notification callbacks on its own thread; they only queue the event for
// the event loop. A connection number drops what arrives for a connection already closed.
#include "platform/speechd_client.h"

#include <libspeechd.h>

#include <atomic>
#include <cstdlib>

#include "platform/event_loop.h"

namespace platform {
namespace {

SPDConnection* g_connection = nullptr;
std::function<void(int, SpeechdEvent)> g_events;
// Written on the program's thread, read by libspeechd's.
std::atomic<int> g_connection_number{0};

void Deliver(int connection, std::size_t message, SpeechdEvent event) {
  RunOnLoop([connection, message, event] {
    if (connection == g_connection_number.load() && g_events) g_events(static_cast<int>(message), event);
  });
}

void Notified(std::size_t message, std::size_t, SPDNotificationType type) {
  int connection = g_connection_number.load();
  switch (type) {
    case SPD_EVENT_BEGIN: Deliver(connection, message, SpeechdEvent::kBegin); break;
    case SPD_EVENT_END: Deliver(connection, message, SpeechdEvent::kEnd); break;
    case SPD_EVENT_CANCEL: Deliver(connection, message, SpeechdEvent::kCancel); break;
    case SPD_EVENT_PAUSE: Deliver(connection, message, SpeechdEvent::kPause); break;
    case SPD_EVENT_RESUME: Deliver(connection, message, SpeechdEvent::kResume); break;
    default: break;
  }
}

}  // namespace

bool SpeechdConnect(std::function<void(int message, SpeechdEvent event)> events) {
  SpeechdDisconnect();
  char* error = nullptr;
  g_connection = spd_open2("livraud", "main", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
  std::free(error);
  if (!g_connection) return false;
  g_events = std::move(events);
  ++g_connection_number;
  g_connection->callback_begin = Notified;
  g_connection->callback_end = Notified;
  g_connection->callback_cancel = Notified;
  g_connection->callback_pause = Notified;
  g_connection->callback_resume = Notified;
  for (SPDNotification kind : {SPD_BEGIN, SPD_END, SPD_CANCEL, SPD_PAUSE, SPD_RESUME}) {
    if (spd_set_notification_on(g_connection, kind) != 0) {
      SpeechdDisconnect();
      return false;
    }
  }
  return true;
}

void SpeechdDisconnect() {
  if (!g_connection) return;
  ++g_connection_number;
  spd_close(g_connection);
  g_connection = nullptr;
  g_events = nullptr;
}

bool SpeechdConnected() { return g_connection != nullptr; }

std::vector<TSpeechdVoice> SpeechdVoices() {
  std::vector<TSpeechdVoice> voices;
  if (!g_connection) return voices;
  SPDVoice** list = spd_list_synthesis_voices(g_connection);
  for (int i = 0; list && list[i]; ++i)
    voices.push_back({list[i]->name ? list[i]->name : "", list[i]->language ? list[i]->language : ""});
  if (list) free_spd_voices(list);
  return voices;
}

bool SpeechdSelectVoice(const std::string& name) {
  return g_connection && spd_set_synthesis_voice(g_connection, name.c_str()) == 0;
}

bool SpeechdSetRate(int rate) { return g_connection && spd_set_voice_rate(g_connection, rate) == 0; }

bool SpeechdSetPitch(int pitch) { return g_connection && spd_set_voice_pitch(g_connection, pitch) == 0; }

int SpeechdSay(const std::string& utf8_text) {
  if (!g_connection) return -1;
  return spd_say(g_connection, SPD_TEXT, utf8_text.c_str());
}

bool SpeechdCancel() { return g_connection && spd_cancel(g_connection) == 0; }

}  // namespace platform
