// BrlAPI is loaded with dlopen, so that the program runs where the library is not installed;
// its functions are looked up by name from the library of the build's BrlAPI version.
//
// The helper thread owns the connection. The program's thread only leaves the newest line in
// the shared mailbox and signals; stopping asks the thread to let go of the display and waits
// for it a bounded time. The mailbox is shared by pointer, so a helper left behind in a call
// to an unanswering daemon never touches freed memory.
#include "platform/brltty_display.h"

#include <brlapi.h>
#include <pthread.h>

#include <condition_variable>
#include <csignal>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/shared_library.h"

namespace platform {

namespace {

#define LIVRAUD_BRLAPI_TEXT(x) #x
#define LIVRAUD_BRLAPI_VERSION(major, minor) LIVRAUD_BRLAPI_TEXT(major) "." LIVRAUD_BRLAPI_TEXT(minor)
constexpr const char* kLibraryName = "libbrlapi.so." LIVRAUD_BRLAPI_VERSION(BRLAPI_MAJOR, BRLAPI_MINOR);

struct TBrlapi : TRunTimeLibrary {
  LIVRAUD_LIBRARY_FUNCTION(GetHandleSize, brlapi_getHandleSize);
  LIVRAUD_LIBRARY_FUNCTION(OpenConnection, brlapi__openConnection);
  LIVRAUD_LIBRARY_FUNCTION(CloseConnection, brlapi__closeConnection);
  LIVRAUD_LIBRARY_FUNCTION(SetExceptionHandler, brlapi__setExceptionHandler);
  LIVRAUD_LIBRARY_FUNCTION(EnterTtyMode, brlapi__enterTtyMode);
  LIVRAUD_LIBRARY_FUNCTION(EnterTtyModeWithPath, brlapi__enterTtyModeWithPath);
  LIVRAUD_LIBRARY_FUNCTION(LeaveTtyMode, brlapi__leaveTtyMode);
  LIVRAUD_LIBRARY_FUNCTION(IgnoreKeys, brlapi__ignoreKeys);
  LIVRAUD_LIBRARY_FUNCTION(GetDisplaySize, brlapi__getDisplaySize);
  LIVRAUD_LIBRARY_FUNCTION(Write, brlapi__write);
};

const TBrlapi& Brlapi() {
  return LoadOnFirstUse<TBrlapi>(kLibraryName);
}

// The library's default handler aborts the program on an error the daemon reports late; here
// such an error only makes the next call fail, which closes the connection.
void IgnoreException(brlapi_handle_t*, int, brlapi_packetType_t, const void*, size_t) {}

struct TLine {
  std::string Text;
  int Cursor = 0;
};

struct TMailbox {
  std::mutex Lock;
  std::condition_variable Changed;
  std::optional<TLine> Pending;
  bool Stopping = false;
  bool Finished = false;
};

// The characters of UTF-8 text, each as its bytes.
std::vector<std::string_view> Characters(std::string_view text) {
  std::vector<std::string_view> characters;
  size_t start = 0;
  for (size_t i = 1; i <= text.size(); ++i)
    if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      characters.push_back(text.substr(start, i - start));
      start = i;
    }
  return characters;
}

// One open connection with the display taken.
class TConnection {
 public:
  static std::unique_ptr<TConnection> Open() {
    const TBrlapi& api = Brlapi();
    if (!api.Loaded) return nullptr;
    auto connection = std::unique_ptr<TConnection>(new TConnection(api.GetHandleSize()));
    brlapi_handle_t* handle = connection->handle();
    if (api.OpenConnection(handle, nullptr, nullptr) < 0) return nullptr;
    connection->open_ = true;
    api.SetExceptionHandler(handle, IgnoreException);
    // The terminal's own tty when the library can tell it, else the whole display (a terminal
    // reached over ssh or inside a multiplexer has no tty number).
    if (api.EnterTtyMode(handle, BRLAPI_TTY_DEFAULT, nullptr) < 0 &&
        api.EnterTtyModeWithPath(handle, nullptr, 0, nullptr) < 0)
      return nullptr;
    connection->in_tty_mode_ = true;
    // Keys of the display stay with BRLTTY.
    api.IgnoreKeys(handle, brlapi_rangeType_all, nullptr, 0);
    unsigned columns = 0, rows = 0;
    if (api.GetDisplaySize(handle, &columns, &rows) < 0 || columns == 0) return nullptr;
    connection->columns_ = static_cast<int>(columns);
    return connection;
  }

  ~TConnection() {
    const TBrlapi& api = Brlapi();
    if (in_tty_mode_) api.LeaveTtyMode(handle());
    if (open_) api.CloseConnection(handle());
  }

  bool Show(const TLine& line) {
    std::vector<std::string_view> characters = Characters(line.Text);
    int first = line.Cursor > 0 ? (line.Cursor - 1) / columns_ * columns_ : 0;
    std::string shown;
    int count = 0;
    for (int i = first; i < static_cast<int>(characters.size()) && count < columns_; ++i, ++count)
      shown += characters[i];
    if (count == 0) {
      shown = " ";
      count = 1;
    }
    brlapi_writeArguments_t arguments = BRLAPI_WRITEARGUMENTS_INITIALIZER;
    arguments.regionBegin = 1;
    arguments.regionSize = -count;  // the rest of the display is cleared
    arguments.text = shown.c_str();
    arguments.textSize = static_cast<int>(shown.size());
    arguments.charset = "UTF-8";
    arguments.cursor = line.Cursor > 0 ? line.Cursor - first : BRLAPI_CURSOR_OFF;
    return Brlapi().Write(handle(), &arguments) >= 0;
  }

 private:
  explicit TConnection(size_t handle_size) : handle_memory_(handle_size) {}
  brlapi_handle_t* handle() { return reinterpret_cast<brlapi_handle_t*>(handle_memory_.data()); }

  std::vector<unsigned char> handle_memory_;
  bool open_ = false;
  bool in_tty_mode_ = false;
  int columns_ = 0;
};

void RunHelper(std::shared_ptr<TMailbox> mailbox, std::chrono::milliseconds retry_interval) {
  // A write to a daemon that went away must not end the program with SIGPIPE: blocked on this
  // thread, the write fails instead.
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);

  std::unique_ptr<TConnection> connection;
  auto next_attempt = std::chrono::steady_clock::now();
  std::unique_lock lock(mailbox->Lock);
  while (!mailbox->Stopping) {
    if (!connection && std::chrono::steady_clock::now() >= next_attempt) {
      lock.unlock();
      connection = TConnection::Open();
      lock.lock();
      if (!connection) next_attempt = std::chrono::steady_clock::now() + retry_interval;
      continue;
    }
    if (connection && mailbox->Pending) {
      TLine line = std::move(*mailbox->Pending);
      mailbox->Pending.reset();
      lock.unlock();
      bool shown = connection->Show(line);
      lock.lock();
      if (!shown) {
        connection.reset();
        next_attempt = std::chrono::steady_clock::now() + retry_interval;
        if (!mailbox->Pending) mailbox->Pending = std::move(line);
      }
      continue;
    }
    // Without a connection, a new line is only kept: the next attempt waits for its time.
    if (connection) mailbox->Changed.wait(lock);
    else mailbox->Changed.wait_until(lock, next_attempt, [&] { return mailbox->Stopping; });
  }
  lock.unlock();
  connection.reset();
  lock.lock();
  mailbox->Finished = true;
  mailbox->Changed.notify_all();
}

std::shared_ptr<TMailbox> active_mailbox;

}  // namespace

void StartBrlttyDisplay(std::chrono::milliseconds retry_interval) {
  if (active_mailbox) return;
  active_mailbox = std::make_shared<TMailbox>();
  std::thread(RunHelper, active_mailbox, retry_interval).detach();
}

void ShowOnBrlttyDisplay(const std::string& utf8_text, int cursor_column) {
  if (!active_mailbox) return;
  {
    std::lock_guard lock(active_mailbox->Lock);
    active_mailbox->Pending = TLine{utf8_text, cursor_column};
  }
  active_mailbox->Changed.notify_all();
}

void StopBrlttyDisplay(std::chrono::milliseconds max_wait) {
  if (!active_mailbox) return;
  std::shared_ptr<TMailbox> mailbox = std::move(active_mailbox);
  std::unique_lock lock(mailbox->Lock);
  mailbox->Stopping = true;
  mailbox->Changed.notify_all();
  mailbox->Changed.wait_for(lock, max_wait, [&] { return mailbox->Finished; });
}

}  // namespace platform
