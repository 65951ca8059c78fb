// libspeechd is loaded on the first connection rather than linked: it and the desktop libraries it
// needs would slow every start of the programs. It calls the notification callbacks on its own
// thread; they only queue the event for the event loop. A connection number drops what arrives
// for a connection already closed.
#include "platform/speechd_client.h"

#include <libspeechd.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/event_loop.h"
#include "platform/shared_library.h"

namespace platform {
namespace {

struct TSpeechdLibrary : TRunTimeLibrary {
  LIVRAUD_LIBRARY_FUNCTION(GetDefaultAddress, spd_get_default_address);
  LIVRAUD_LIBRARY_FUNCTION(FreeAddress, SPDConnectionAddress__free);
  LIVRAUD_LIBRARY_FUNCTION(Open, spd_open2);
  LIVRAUD_LIBRARY_FUNCTION(Close, spd_close);
  LIVRAUD_LIBRARY_FUNCTION(SetNotificationOn, spd_set_notification_on);
  LIVRAUD_LIBRARY_FUNCTION(ExecuteCommandWithReply, spd_execute_command_with_reply);
  LIVRAUD_LIBRARY_FUNCTION(SetSynthesisVoice, spd_set_synthesis_voice);
  LIVRAUD_LIBRARY_FUNCTION(SetVoiceRate, spd_set_voice_rate);
  LIVRAUD_LIBRARY_FUNCTION(SetVoicePitch, spd_set_voice_pitch);
  LIVRAUD_LIBRARY_FUNCTION(Say, spd_say);
  LIVRAUD_LIBRARY_FUNCTION(Cancel, spd_cancel);
};

const TSpeechdLibrary& Speechd() {
  return LoadOnFirstUse<TSpeechdLibrary>(LIVRAUD_SPEECHD_LIBRARY);
}

SPDConnection* g_connection = nullptr;
std::function<void(int, TSpeechdEvent)> g_events;
// Written on the program's thread, read by libspeechd's.
std::atomic<int> g_connection_number{0};

void Deliver(int connection, std::size_t message, TSpeechdEvent event) {
  RunOnLoop([connection, message, event] {
    if (connection == g_connection_number.load() && g_events) g_events(static_cast<int>(message), event);
  });
}

void Notified(std::size_t message, std::size_t, SPDNotificationType type) {
  // spd_close cancels this thread; it must not be cancelled in here, in the middle of C++ code.
  int cancel_state;
  pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &cancel_state);
  int connection = g_connection_number.load();
  switch (type) {
    case SPD_EVENT_BEGIN: Deliver(connection, message, TSpeechdEvent::kBegin); break;
    case SPD_EVENT_END: Deliver(connection, message, TSpeechdEvent::kEnd); break;
    case SPD_EVENT_CANCEL: Deliver(connection, message, TSpeechdEvent::kCancel); break;
    case SPD_EVENT_PAUSE: Deliver(connection, message, TSpeechdEvent::kPause); break;
    case SPD_EVENT_RESUME: Deliver(connection, message, TSpeechdEvent::kResume); break;
    default: break;
  }
  pthread_setcancelstate(cancel_state, nullptr);
}

// Whether anything listens at the address's Unix socket (other kinds of address count as yes).
// Asked first because libspeechd leaks its error report when it cannot connect.
bool Answers(const SPDConnectionAddress& address) {
  if (address.method != SPD_METHOD_UNIX_SOCKET || !address.unix_socket_name) return true;
  sockaddr_un target{};
  target.sun_family = AF_UNIX;
  std::strncpy(target.sun_path, address.unix_socket_name, sizeof target.sun_path - 1);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool answers = ::connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0;
  ::close(fd);
  return answers;
}

}  // namespace

bool SpeechdConnect(std::function<void(int message, TSpeechdEvent event)> events) {
  SpeechdDisconnect();
  const TSpeechdLibrary& speechd = Speechd();
  if (!speechd.Loaded) return false;
  char* error = nullptr;
  SPDConnectionAddress* address = speechd.GetDefaultAddress(&error);
  if (address && Answers(*address))
    g_connection = speechd.Open("livraud", "main", nullptr, SPD_MODE_THREADED, address, 0, &error);
  speechd.FreeAddress(address);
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
    if (speechd.SetNotificationOn(g_connection, kind) != 0) {
      SpeechdDisconnect();
      return false;
    }
  }
  return true;
}

void SpeechdDisconnect() {
  if (!g_connection) return;
  ++g_connection_number;
  Speechd().Close(g_connection);
  g_connection = nullptr;
  g_events = nullptr;
}

bool SpeechdConnected() { return g_connection != nullptr; }

bool SpeechdLibraryLoaded() { return Speechd().Loaded; }

const char* SpeechdLibraryFile() { return LIVRAUD_SPEECHD_LIBRARY; }

std::vector<TSpeechdVoice> SpeechdVoices() {
  // Read from the reply in one pass: libspeechd's own list searches the rest of the reply again
  // for every line, which takes minutes for the thousands of voices a module can offer.
  std::vector<TSpeechdVoice> voices;
  char* reply = nullptr;
  if (!g_connection || Speechd().ExecuteCommandWithReply(g_connection, "LIST SYNTHESIS_VOICES", &reply) != 0) {
    std::free(reply);
    return voices;
  }
  // Each voice is a line "249-NAME<TAB>LANGUAGE<TAB>VARIANT"; the last line has a blank after the code.
  std::string_view rest(reply ? reply : "");
  while (!rest.empty()) {
    std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() < 5 || line[3] != '-') continue;
    line.remove_prefix(4);
    std::size_t tab = line.find('\t');
    std::string_view language = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
    voices.push_back({std::string(line.substr(0, tab)), std::string(language.substr(0, language.find('\t')))});
  }
  std::free(reply);
  return voices;
}

bool SpeechdSelectVoice(const std::string& name) {
  return g_connection && Speechd().SetSynthesisVoice(g_connection, name.c_str()) == 0;
}

bool SpeechdSetRate(int rate) { return g_connection && Speechd().SetVoiceRate(g_connection, rate) == 0; }

bool SpeechdSetPitch(int pitch) { return g_connection && Speechd().SetVoicePitch(g_connection, pitch) == 0; }

int SpeechdSay(const std::string& utf8_text) {
  if (!g_connection) return -1;
  return Speechd().Say(g_connection, SPD_TEXT, utf8_text.c_str());
}

bool SpeechdCancel() { return g_connection && Speechd().Cancel(g_connection) == 0; }

}  // namespace platform
