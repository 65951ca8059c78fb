#pragma once
// The program's one event loop: poll() over registered file descriptors, timers, and a
// self-pipe through which other threads and signal handlers wake it.
//
// Everything runs on the main thread. TFdWatcher, TTimer, TSignalWatcher and TChildWatcher
// register themselves on construction and leave on destruction. HandleEvents() polls once
// and runs the callbacks of what is ready. Only PostWakeup and RunOnLoop may be called
// from other threads.
#include <chrono>
#include <csignal>
#include <functional>

namespace platform {

using Clock = std::chrono::steady_clock;

class TFdWatcher {
 public:
  enum TEvents : unsigned { kRead = 1, kWrite = 2 };
  // ready holds the TEvents that fired; kRead is also reported on hang-up and error.
  using Callback = std::function<void(TFdWatcher& watcher, unsigned ready)>;

  TFdWatcher(int fd, unsigned events, Callback callback);
  ~TFdWatcher();
  TFdWatcher(const TFdWatcher&) = delete;
  TFdWatcher& operator=(const TFdWatcher&) = delete;

  int Fd() const { return fd_; }
  unsigned Events() const { return events_; }
  void SetEvents(unsigned events) { events_ = events; }

 private:
  friend bool HandleEvents(int timeout_ms);
  int fd_;
  unsigned events_;
  Callback callback_;
};

class TTimer {
 public:
  using Callback = std::function<void(TTimer& timer)>;

  // A timer whose deadline is Clock::time_point::max() is disabled.
  TTimer(Clock::time_point deadline, Callback callback);
  ~TTimer();
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;

  Clock::time_point Deadline() const { return deadline_; }
  // May be called from inside the callback to fire again later.
  void SetDeadline(Clock::time_point deadline) { deadline_ = deadline; }
  void Disable() { deadline_ = Clock::time_point::max(); }

 private:
  friend bool HandleEvents(int timeout_ms);
  Clock::time_point deadline_;
  Callback callback_;
};

// Runs callback on the loop after the signal arrived (the handler itself only writes the
// signal number into the self-pipe). One watcher per signal; the previous disposition is
// put back when the watcher goes.
// The signals that end a program run from a terminal (interrupt, termination, hang-up), and the
// one telling that the terminal's size changed.
inline constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
inline constexpr int kWindowSizeSignal = SIGWINCH;

class TSignalWatcher {
 public:
  TSignalWatcher(int signal_number, std::function<void()> callback);
  ~TSignalWatcher();
  TSignalWatcher(const TSignalWatcher&) = delete;
  TSignalWatcher& operator=(const TSignalWatcher&) = delete;

  int SignalNumber() const { return signal_number_; }

 private:
  friend bool HandleEvents(int timeout_ms);
  int signal_number_;
  std::function<void()> callback_;
};

// Watches a child process so that a wait wakes as soon as it ends: a pidfd when the kernel
// offers one, else a timer that polls waitpid() every few milliseconds. The child is reaped
// by the watcher; on_exit receives the wait status (as from waitpid).
class TChildWatcher {
 public:
  TChildWatcher(int pid, std::function<void(int wait_status)> on_exit = {});
  ~TChildWatcher();
  TChildWatcher(const TChildWatcher&) = delete;
  TChildWatcher& operator=(const TChildWatcher&) = delete;

  int Pid() const { return pid_; }
  bool Finished() const { return finished_; }
  int WaitStatus() const { return wait_status_; }

 private:
  void Reap();
  int pid_;
  bool finished_ = false;
  int wait_status_ = 0;
  int pidfd_ = -1;
  std::function<void(int)> on_exit_;
  TFdWatcher* fd_watcher_ = nullptr;
  TTimer* poll_timer_ = nullptr;
};

// Polls once, waiting at most timeout_ms (negative: until something happens; 0: do not
// wait, also not for due timers), then runs every ready watcher, due timer, caught signal,
// posted wake-up and queued work. Returns true when anything was handled.
bool HandleEvents(int timeout_ms);

// Thread-safe: wake the loop (a posted message that only ends a wait). The message number is
// kept so the loop can tell which wake-ups arrived.
void PostWakeup(int message);

// Thread-safe: queue work to run on the loop's thread at its next HandleEvents.
void RunOnLoop(std::function<void()> work);

// Number of wake-ups posted with this message number and handled since the last call
// (mainly for tests and for waits that care which message woke them).
int TakeWakeups(int message);

}  // namespace platform
